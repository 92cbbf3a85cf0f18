#include "app/Presentation.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/Game.h"
#include "app/PicturesAhead.h"
#include "backend/headless/NullAudio.h"
#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlTextCache.h"
#include "backend/sdl/SdlWindow.h"
#include "platform/content/AssetStore.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Engine.h"
#include "platform/system/Application.h"
#include "platform/system/Log.h"
#include "platform/system/Screen.h"
#include "platform/system/ScreenCapture.h"
#include "platform/storage/Settings.h"
#include "platform/storage/WindowState.h"
#include "platform/render/SceneDrawer.h"
#include "platform/ui/InputRouter.h"

namespace bakery {
namespace {

double MonotonicMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

struct Presentation::Impl {
    Game& game;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlTextCache> text;
    std::unique_ptr<SceneDrawer> drawer;
    bool quit = false;
    bool presented = false;
    bool redrawAlways = false;
    uint64_t presentedFrames = 0;
    std::string shownScene;
    // Declared after the window, so it goes first: its textures are the window's.
    PicturesAhead ahead;

    explicit Impl(Game& g) : game(g) {}

    // A window nobody can see is not drawn at all; once it shows again (or the
    // window system dropped its picture) the next frame is drawn whole.
    void Draw() {
        presented = false;
        Scene& scene = *game.GetEngine().ActiveScene();
        ahead.BeforeDraw(scene.Name(), shownScene, window->GetRenderer(), *drawer);
        if (!window->Visible()) return;
        if (window->TakeRedrawRequest() || redrawAlways) drawer->Invalidate();
        presented = drawer->DrawFrame(scene);
        if (!presented) return;
        ++presentedFrames;
        NoteShown();
    }

    // When each scene first reaches the screen, on the clock every process shares,
    // so a benchmark that started the program can tell how long it took.
    void NoteShown() {
        const std::string& name = game.GetEngine().ActiveScene()->Name();
        if (name == shownScene) return;
        if (window) ahead.Shown(name, shownScene, window->GetRenderer(), *drawer);
        shownScene = name;
        Log::Info("Scene " + name + " first shown at " + std::to_string(MonotonicMs()) + " ms");
#ifdef __GLIBC__
        // The last scene's pictures went with this frame; made before them, this
        // scene's would keep their pages from going back to the system.
        if (window) malloc_trim(0);
#endif
    }

    // A picture of the current frame, drawn offscreen at `scale` times the screen.
    Status Capture(const std::string& path, int scale) {
        // A multiple of what the player sees, not of the layout: a full-HD window
        // gives a picture three times full HD.
        scale = std::max(scale, 1);
        std::string error;
        auto renderer = SdlRenderer::CreateOffscreen(Screen::Width() * scale, Screen::Height() * scale, &error);
        if (!renderer) return Status::Fail(error);
        SdlTextCache cache(*renderer);
        SceneDrawer drawer(*renderer, cache, AssetStore::Current());
        renderer->BeginFrame(Color::Black());
        drawer.Draw(*game.GetEngine().ActiveScene());
        Status saved = renderer->SavePng(path);
        renderer->EndFrame();
        return saved;
    }

    void Route(const InputEvent& e) {
        if (e.type != InputEventType::Quit) {
            game.router().Route(e);
            return;
        }
        // Also for whatever else is running the frames: the bot's play, say.
        quit = true;
        Application::Quit();
    }
};

Presentation::Presentation(Game& game) : impl_(std::make_unique<Impl>(game)) {}

Presentation::~Presentation() { ScreenCapture::Install({}); }

bool Presentation::OpenWindow(std::string& error, bool vsync) {
    WindowOptions options;
    options.vsync = vsync;
    options.stateFile = WindowState::DefaultPath();
    const double openAt = MonotonicMs();
    impl_->window = SdlWindow::Create(options, &error);
    if (!impl_->window) return false;
    const double windowAt = MonotonicMs();
    impl_->text = std::make_unique<SdlTextCache>(impl_->window->GetSdlRenderer());
    impl_->drawer = std::make_unique<SceneDrawer>(impl_->window->GetRenderer(), *impl_->text, AssetStore::Current());
    std::string audioError;
    std::unique_ptr<AudioSystem> audio = SdlAudio::Open(&audioError, Settings::Current().audioDriver);
    if (!audio) {
        Log::Warning("No sound: " + audioError);
        Engine& engine = impl_->game.GetEngine();
        audio = std::make_unique<NullAudio>([&engine] { return engine.Clock().time; });
    }
    impl_->game.SetAudio(std::move(audio));
    Log::Info("Window open in " + std::to_string(windowAt - openAt) + " ms, sound in " +
              std::to_string(MonotonicMs() - windowAt) + " ms");
    InstallCapturer();
    Engine& engine = impl_->game.GetEngine();
    engine.AddFrameStartHook([this] {
        Keyboard::NextFrame();
        for (const InputEvent& e : impl_->window->PollEvents()) impl_->Route(e);
        const PixelSize out = impl_->window->GetRenderer().OutputSize();
        Screen::Set(out.w, out.h, false);
    });
    engine.AddDrawHook([this] { impl_->Draw(); });
    return true;
}

void Presentation::InstallCapturer() {
    ScreenCapture::Install([this](const std::string& path, int scale) { return impl_->Capture(path, scale); });
}

void Presentation::UseHeadless() {
    Engine& engine = impl_->game.GetEngine();
    impl_->game.SetAudio(std::make_unique<NullAudio>([&engine] { return engine.Clock().time; }));
    InstallCapturer();
    // Nothing is drawn headless; a scene counts as shown once it has run a frame.
    engine.AddDrawHook([this] { impl_->NoteShown(); });
}

int Presentation::RunWindow(double seconds) {
    using clock = std::chrono::steady_clock;
    // A present may wait for the display; a frame that shows nothing new, or whose
    // present did not wait (the software renderer), waits here instead, so the
    // game keeps the display's pace without spinning.
    const auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(impl_->window->RefreshRate(), 1)));
    auto last = clock::now();
    auto next = last + period;
    const auto end = last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    while (seconds <= 0 || clock::now() < end) {
        const auto now = clock::now();
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrameSeconds);
        last = now;
        if (!WindowFrame(dt)) break;
        const auto done = clock::now();
        // A present the display paced has used up this frame's wait already.
        const bool paced = impl_->presented && impl_->window->GetSdlRenderer().PresentsWaitForDisplay();
        // A frame the game hurries (loading steps, the count down to a new scene)
        // shows nothing the player waits for: paced, it would only hold the next back.
        if (paced || next < done - period || impl_->game.GetEngine().Hurried()) {
            next = done + period;
            continue;
        }
        // While a download runs, its data ends the wait: the loading screen must
        // not take a display frame per request when nothing on it changes.
        HttpClient& http = impl_->game.http();
        if (http.ActiveCount() > 0) http.WaitForNetwork(std::chrono::duration<double>(next - done).count());
        else std::this_thread::sleep_until(next);
        if (clock::now() >= next) next += period;
    }
    Log::Info("Window closed");
    return 0;
}

bool Presentation::WindowFrame(float dt) {
    if (impl_->quit || impl_->window->CloseRequested()) return false;
    impl_->game.Frame(std::min(dt, kMaxFrameSeconds));
    if (Application::QuitRequested()) impl_->quit = true;
    return !impl_->quit && !impl_->window->CloseRequested();
}

bool Presentation::LastFramePresented() const { return impl_->presented; }

void Presentation::RedrawEveryFrame(bool on) { impl_->redrawAlways = on; }

uint64_t Presentation::PresentedFrames() const { return impl_->presentedFrames; }

Presentation::FrameFigures Presentation::ShownFrame() const {
    if (!impl_->window) return {}; // headless: nothing is on a screen
    const SceneDrawer& d = *impl_->drawer;
    return {d.DrawnLastFrame(),
            d.CulledLastFrame(),
            d.LastFrame().CoveredArea() / (LayoutMapping::kLayoutWidth * LayoutMapping::kLayoutHeight),
            impl_->window->GetSdlRenderer().TextureBytes(),
            impl_->text->CachedBytes(),
            d.Sprites().MadeCount(),
            impl_->ahead.Adopted()};
}

std::vector<std::pair<Rect, PixelSize>> Presentation::ShownPictures() const {
    std::vector<std::pair<Rect, PixelSize>> shown;
    if (!impl_->window) return shown;
    for (const DrawList::Command& c : impl_->drawer->LastFrame().Commands())
        if (c.kind == DrawList::Kind::Texture && !c.hidden)
            shown.emplace_back(c.rect, impl_->window->GetRenderer().TextureSize(c.texture));
    return shown;
}

Vec2 Presentation::LayoutToWindow(Vec2 layoutPoint) const {
    const Vec2 px = impl_->window->GetRenderer().Mapping().ToPixel(layoutPoint);
    // High-density displays have more renderer pixels than window coordinates.
    const PixelSize out = impl_->window->GetRenderer().OutputSize();
    const PixelSize size = impl_->window->Size();
    return {px.x * float(size.w) / float(out.w), px.y * float(size.h) / float(out.h)};
}

} // namespace bakery
