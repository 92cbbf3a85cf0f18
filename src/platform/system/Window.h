#pragma once
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/render/Renderer.h"

namespace bakery {

struct WindowOptions {
    std::string title = "Bakery";
    int width = 1280; // used when no size was remembered
    int height = 768;
    bool vsync = true;
    // Where the size and fullscreen state are kept between runs; empty: not kept.
    std::string stateFile;
};

// The game's one window: its renderer and the player's input. Fullscreen
// (F11, Alt+Enter) and quitting (close button, Ctrl+Q) are handled here, so the
// game sees only a Quit event.
class Window {
public:
    virtual ~Window() = default;

    // Everything that happened since the last call.
    virtual std::vector<InputEvent> PollEvents() = 0;
    virtual Renderer& GetRenderer() = 0;

    virtual void SetFullscreen(bool on) = 0;
    virtual bool IsFullscreen() const = 0;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

    virtual bool CloseRequested() const = 0;
    // In screen coordinates, which on a high-density display are fewer than the
    // renderer's pixels.
    virtual PixelSize Size() const = 0;
    // Where a point of the window (screen coordinates) falls in the layout.
    virtual Vec2 WindowToLayout(Vec2 windowPoint) const = 0;
};

} // namespace bakery
