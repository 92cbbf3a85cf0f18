#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/scene/Vec2.h"

namespace bakery {

class Game;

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
    // The window's frame loop until the player quits, or for `seconds` of real
    // time when that is above zero; returns the exit code.
    int RunWindow(double seconds = 0);
    // Draws every frame whether or not it changed: what a busy screen costs.
    void RedrawEveryFrame(bool on);
    // Frames put on screen since the window opened.
    uint64_t PresentedFrames() const;
    // The draws of the frame on screen: how many, how many left out as hidden,
    // and how many screens' worth of area they cover.
    struct FrameFigures {
        int drawn = 0, culled = 0;
        float screens = 0;
        uint64_t textureBytes = 0; // every picture and text decoded for the window
        uint64_t textBytes = 0;    // of those, the texts kept for reuse
        // Pictures made since the window opened: as frames asked for them, and
        // ahead of the frame that showed them (the last start's list).
        uint64_t picturesMade = 0, picturesAhead = 0;
    };
    FrameFigures ShownFrame() const;
    // Each picture the frame on screen shows: where (layout units) and at what size it was made.
    std::vector<std::pair<Rect, PixelSize>> ShownPictures() const;
    // One frame of the window: input, the game's step, drawing. False once the
    // player has asked to quit.
    bool WindowFrame(float dt);
    // Whether the last frame put a new picture on screen: an unchanged frame and
    // a hidden window show none.
    bool LastFramePresented() const;
    // Where a layout point shows in the window, in its screen coordinates.
    Vec2 LayoutToWindow(Vec2 layoutPoint) const;

    // Longest step the game takes in one frame: a stall of the process (a
    // debugger, a suspended laptop) must not become one huge step.
    static constexpr float kMaxFrameSeconds = 0.25f;

private:
    void InstallCapturer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace bakery
