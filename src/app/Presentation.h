#pragma once
#include <memory>
#include <string>

#include "platform/scene/Vec2.h"

namespace bakery {

class Game;
class UIInput;
struct InputEvent;

// Puts the game on screen: a real window with sound, or, without a display,
// an offscreen renderer that only draws when a screenshot is asked for.
class Presentation {
public:
    explicit Presentation(Game& game);
    ~Presentation();

    // Opens the window; false with the reason when there is no display. Tests
    // that step frames by hand turn vsync off.
    bool OpenWindow(std::string& error, bool vsync = true);
    // The headless set: null audio, screenshots drawn offscreen on demand.
    void UseHeadless();
    // The window's frame loop until the player quits; returns the exit code.
    int RunWindow();
    // One frame of the window: input, the game's step, drawing. False once the
    // player has asked to quit.
    bool WindowFrame(float dt);
    // Where a layout point shows in the window, in its screen coordinates.
    Vec2 LayoutToWindow(Vec2 layoutPoint) const;

    // A key from the window: the frame's pressed keys and the focused field's editing.
    static void RouteKeyDown(const InputEvent& e, UIInput& input);

    // Longest step the game takes in one frame: a stall of the process (a
    // debugger, a suspended laptop) must not become one huge step.
    static constexpr float kMaxFrameSeconds = 0.25f;

private:
    void InstallCapturer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace bakery
