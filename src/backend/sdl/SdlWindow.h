#pragma once
#include <memory>
#include <string>

#include "platform/system/Window.h"
#include "platform/storage/WindowState.h"

struct SDL_Window;
union SDL_Event;

namespace bakery {

class SdlGamepads;
class SdlRenderer;

// A resizable, high-density-aware SDL window with its renderer.
class SdlWindow final : public Window {
public:
    // Null with the reason in `error` when there is no display or SDL refuses.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string* error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    std::vector<InputEvent> PollEvents() override;
    Renderer& GetRenderer() override;
    void SetFullscreen(bool on) override;
    bool IsFullscreen() const override { return fullscreen_; }
    bool CloseRequested() const override { return closeRequested_; }
    PixelSize Size() const override;
    Vec2 WindowToLayout(Vec2 windowPoint) const override;

    // Whether anything of the window can be seen: not hidden, not minimised.
    bool Visible() const;
    // True once after the window system lost or resized what was on screen
    // (exposed, resized, shown, restored): the next frame must be drawn whole.
    bool TakeRedrawRequest();
    // The display's frames per second, 60 when it does not say.
    int RefreshRate() const;

    SDL_Window* Native() const { return window_; }
    SdlRenderer& GetSdlRenderer() { return *renderer_; }
    // The game controllers plugged in, which send their events through this window's.
    const SdlGamepads& Gamepads() const { return *gamepads_; }

private:
    SdlWindow(SDL_Window* window, WindowOptions options, WindowState state);
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
    void RequestClose(std::vector<InputEvent>& out);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlGamepads> gamepads_;
    WindowOptions options_;
    WindowState state_; // the windowed size, kept while fullscreen
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    bool redraw_ = true;
};

} // namespace bakery
