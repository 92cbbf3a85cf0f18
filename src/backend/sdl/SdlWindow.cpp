/*
 * Opens the SDL window with its renderer and gamepads, and turns SDL's event queue into the game's
 * input events. PollEvents drains the queue through Translate, which offers an event to the
 * gamepads first and handles the rest itself. Fullscreen changes, resizes and renderer resets meet
 * in shared state: the remembered windowed size, the fullscreen flag and the redraw flag that
 * TakeRedrawRequest clears. The video system is started before the window and stopped after it, on
 * failure as well as at the end.
 */
#include "backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <utility>

#include "backend/sdl/SdlGamepads.h"
#include "backend/sdl/SdlKeys.h"
#include "backend/sdl/SdlRenderer.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

// SDL keeps process-wide helpers (the desktop bus connection among them) until
// SDL_Quit; once nothing of it is in use any more, let it all go.
void StopVideo() {
    // SDL counts the starts of a subsystem, so this undoes one SDL_InitSubSystem. While video or
    // another part such as audio is still in use, the mask below is not zero and SDL stays up.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string* error) {
    // Reads SDL_GetError, so it has to run before StopVideo, whose calls into SDL could replace
    // the message.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail("Cannot start the video system");
        StopVideo();
        return nullptr;
    }

    WindowState defaults;
    defaults.width = options.width;
    defaults.height = options.height;
    WindowState state = options.stateFile.empty() ? defaults : WindowState::Load(options.stateFile, defaults);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, state.width,
                                     state.height, flags);
    if (!w) {
        fail("Cannot open the window");
        StopVideo();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, WindowState::kMinWidth, WindowState::kMinHeight);
    // From here the window object owns `w`: an early return runs the destructor, which destroys
    // the window and stops the video system, so the failure path below does neither by hand.
    std::unique_ptr<SdlWindow> window(new SdlWindow(w, options, state));
    window->renderer_ = SdlRenderer::CreateForWindow(w, options.vsync, error);
    if (!window->renderer_) return nullptr;
    window->gamepads_ = std::make_unique<SdlGamepads>();
    // Needs renderer_, since SetFullscreen ends by refreshing its output size. fullscreen_ is
    // still false here even when the loaded state says otherwise, so the call is not taken for a
    // repeat and dropped.
    if (state.fullscreen) window->SetFullscreen(true);
    return window;
}

SdlWindow::SdlWindow(SDL_Window* window, WindowOptions options, WindowState state)
    : window_(window), options_(std::move(options)), state_(state) {}

SdlWindow::~SdlWindow() {
    if (!options_.stateFile.empty()) {
        WindowState saved = state_;
        // state_ holds the windowed size, but its own fullscreen value is only what was loaded at
        // the start; the current one is in fullscreen_.
        saved.fullscreen = fullscreen_;
        saved.Save(options_.stateFile);
    }
    // What was built on the window goes before it, and the video system last. After a failed
    // Create either pointer may be null, which reset accepts.
    gamepads_.reset();
    renderer_.reset();
    SDL_DestroyWindow(window_);
    StopVideo();
}

Renderer& SdlWindow::GetRenderer() { return *renderer_; }

PixelSize SdlWindow::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

bool SdlWindow::Visible() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

// Reading clears the flag, so several changes between two frames cost one redraw. It starts true,
// which makes the first frame a whole one.
bool SdlWindow::TakeRedrawRequest() { return std::exchange(redraw_, false); }

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when the display does not give one, and `mode` is filled only when
    // the call succeeds, so the order of the two tests matters.
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    // The windowed size is what is remembered; while fullscreen it stays as it was.
    if (on) {
        // Measured before the switch: afterwards Size would give the size of the desktop.
        PixelSize size = Size();
        state_.width = size.w;
        state_.height = size.h;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        // fullscreen_ is left as it was, so it still matches the window and a later call can try
        // again.
        Log::Warning(std::string("Cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    // Set before the events of the switch are polled: a size change that comes with going
    // fullscreen then finds the flag true in Translate and leaves the remembered windowed size
    // alone.
    fullscreen_ = on;
    redraw_ = true;
    // Not every window manager (or none, under a bare X server) gives the window
    // its old size back.
    if (!on) SDL_SetWindowSize(window_, state_.width, state_.height);
    renderer_->RefreshOutputSize();
}

Vec2 SdlWindow::WindowToLayout(Vec2 p) const {
    // Mouse positions come in screen coordinates; the renderer draws in pixels,
    // more of them on a high-density display.
    PixelSize win = Size();
    PixelSize out = renderer_->OutputSize();
    // A window 800 wide with an output of 1600 gives 2, so a mouse at x = 100 is at pixel 200
    // before the mapping to layout. A size of zero falls back to 1 rather than dividing by it.
    float sx = win.w > 0 ? float(out.w) / win.w : 1;
    float sy = win.h > 0 ? float(out.h) / win.h : 1;
    return renderer_->Mapping().ToLayout({p.x * sx, p.y * sy});
}

void SdlWindow::RequestClose(std::vector<InputEvent>& out) {
    // SDL follows the close of the last window with SDL_QUIT, and Ctrl+Q leads here too; the flag
    // lets a single Quit event through for them all.
    if (closeRequested_) return;
    closeRequested_ = true;
    InputEvent ev;
    ev.type = InputEventType::Quit;
    out.push_back(ev);
}

std::vector<InputEvent> SdlWindow::PollEvents() {
    std::vector<InputEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
    return out;
}

void SdlWindow::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    // The modifiers as SDL holds them now, for mouse buttons and the wheel, whose events carry
    // none. Key events bring their own and use those instead.
    SDL_Keymod mods = SDL_GetModState();
    auto withMods = [&](InputEvent ev) {
        ev.ctrl = (mods & KMOD_CTRL) != 0;
        ev.alt = (mods & KMOD_ALT) != 0;
        ev.shift = (mods & KMOD_SHIFT) != 0;
        return ev;
    };
    // A true result ends the handling here, so an event the gamepads took is not translated a
    // second time below.
    if (gamepads_ && gamepads_->Translate(e, out)) return;
    switch (e.type) {
    case SDL_QUIT: RequestClose(out); break;
    // The renderer lost what it had drawn (a driver reset, a display change).
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) RequestClose(out);
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: redraw_ = true; break;
        default: break;
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            if (!fullscreen_) {
                // data1 and data2 are the new width and height. Only a windowed size is
                // remembered; the renderer needs refreshing in both modes, or drawing and mouse
                // mapping would go on with the old output size.
                state_.width = e.window.data1;
                state_.height = e.window.data2;
            }
            renderer_->RefreshOutputSize();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        InputEvent ev;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
        ev.position = WindowToLayout({float(e.button.x), float(e.button.y)});
        ev.button = e.button.button;
        out.push_back(withMods(ev));
        break;
    }
    case SDL_MOUSEMOTION: {
        InputEvent ev;
        ev.type = InputEventType::PointerMove;
        ev.position = WindowToLayout({float(e.motion.x), float(e.motion.y)});
        out.push_back(ev);
        break;
    }
    case SDL_MOUSEWHEEL: {
        InputEvent ev;
        ev.type = InputEventType::Wheel;
        // With a flipped wheel (natural scrolling) SDL reports the opposite sign: a preciseY of 1
        // becomes -1 here, so the direction means the same on either setting.
        float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        ev.wheel = {e.wheel.preciseX * dir, e.wheel.preciseY * dir};
        int x = 0, y = 0;
        // The position is asked of SDL's mouse state, in window coordinates like those of the
        // button events, and so takes the same way through WindowToLayout.
        SDL_GetMouseState(&x, &y);
        ev.position = WindowToLayout({float(x), float(y)});
        out.push_back(withMods(ev));
        break;
    }
    case SDL_TEXTINPUT: {
        InputEvent ev;
        ev.type = InputEventType::Text;
        ev.text = e.text.text;
        out.push_back(ev);
        break;
    }
    case SDL_KEYDOWN: {
        SDL_Keycode key = e.key.keysym.sym;
        // The modifiers at the time of the press, not when the queue is drained: Alt let go in
        // between still counts for Alt+Enter.
        Uint16 mod = e.key.keysym.mod;
        bool alt = (mod & KMOD_ALT) != 0, ctrl = (mod & KMOD_CTRL) != 0;
        // The window's own keys never reach the game: Enter with Alt must not also
        // confirm whatever field has focus.
        if (!e.key.repeat && (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
            // Only a first press gets here, so holding the key down does not flip the window back
            // and forth.
            ToggleFullscreen();
            break;
        }
        if (ctrl && key == SDLK_q) {
            RequestClose(out);
            break;
        }
        InputEvent ev;
        ev.type = InputEventType::KeyDown;
        ev.text = GameKeyName(key);
        ev.repeat = e.key.repeat != 0;
        ev.ctrl = ctrl;
        ev.alt = alt;
        ev.shift = (mod & KMOD_SHIFT) != 0;
        out.push_back(ev);
        break;
    }
    case SDL_KEYUP: {
        // Only for the keys that hold something down: Enter pressing a control.
        InputEvent ev;
        ev.type = InputEventType::KeyUp;
        ev.text = GameKeyName(e.key.keysym.sym);
        ev.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        out.push_back(ev);
        break;
    }
    default: break;
    }
}

} // namespace bakery
