/*
 * Drives a real SDL window on a private X server, with xdotool as the user who clicks, types,
 * hides and resizes. X answers late, so tests send an action, let PumpUntil poll and draw until
 * its effect shows, and only then check events or window state. Environment variables and files
 * are changed through scoped helpers. These, and the server, are declared before the window so
 * that they outlive it. Tests that need the server are skipped where Xvfb is not installed; the
 * one about a missing display runs everywhere.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "backend/sdl/XvfbServer.h"
#include "backend/sdl/SdlWindow.h"
#include "platform/system/Log.h"

namespace bakery::test {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts back what was there. Only the pointer to the
// name is kept, so the name must outlive the object, as a string literal does.
struct ScopedEnv {
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, which may overwrite the storage getenv points to.
        // had_ tells a variable that was empty from one that was not set, since the destructor
        // treats the two differently.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// The process id keeps test processes running side by side out of each other's folder. Within one
// process the path is the same each time, so only one TempDir may be alive at once; its destructor
// leaves the next an empty start.
struct TempDir {
    TempDir() : path(fs::temp_directory_path() / ("bakery-window-" + std::to_string(getpid()))) {
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// Pumps the window until `done` says so or the time runs out.
template <class Pred>
std::vector<InputEvent> PumpUntil(Window& w, Pred done, int ms = 3000) {
    // Holds what was gathered whether `done` was met or the time ran out, so callers must check
    // the outcome themselves. A predicate that always says false makes this a plain wait of `ms`
    // that keeps the window served.
    std::vector<InputEvent> all;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        for (auto& e : w.PollEvents()) all.push_back(e);
        // Asked after each poll with all events so far, so an event that came in an earlier round
        // still counts.
        if (done(all)) break;
        w.GetRenderer().BeginFrame(Color(0.2f, 0.2f, 0.2f));
        w.GetRenderer().EndFrame();
        // These windows run without vsync, so this pause is what keeps the loop from spinning: at
        // most about 300 rounds in the default 3000 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return all;
}

// A null text matches any text. The result points into the given vector and is good only until
// that vector is changed or assigned again.
const InputEvent* Find(const std::vector<InputEvent>& events, InputEventType type, const char* text = nullptr) {
    for (const auto& e : events)
        if (e.type == type && (!text || e.text == text)) return &e;
    return nullptr;
}

TEST(SdlWindow, WithoutADisplayCreationFailsWithAReason) {
    // Naming the driver keeps SDL from falling back to another one that would work without an X
    // display.
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", ":4999");
    std::string error;
    auto w = SdlWindow::Create({}, &error);
    EXPECT_EQ(w, nullptr);
    EXPECT_NE(error.find("video"), std::string::npos) << error;
}

TEST(SdlWindow, ARealClickArrivesInLayoutUnits) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer x;
    ASSERT_TRUE(x.Running() && x.Error().empty()) << x.Error();
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    TempDir dir;
    Log::SetEcho(false);

    WindowOptions options;
    // The process id makes the title unique, so that xdotool's search by name finds this window
    // and no other.
    options.title = "bakery-test-" + std::to_string(getpid());
    options.stateFile = (dir.path / "window.json").string();
    options.vsync = false;
    std::string error;
    auto w = SdlWindow::Create(options, &error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->Size(), (PixelSize{1280, 768}));
    PumpUntil(
        *w, [](auto&) { return false; }, 300);

    // 1280 x 768 shows the layout at 1.6: window (320, 192) is layout (200, 360).
    ASSERT_EQ(x.Run({"xdotool", "search", "--sync", "--name", options.title, "mousemove", "--window", "%1", "320",
                     "192", "click", "1"}),
              0);
    // The release follows the press, so once PointerUp is in the list PointerDown must be there
    // too.
    auto events = PumpUntil(*w, [](auto& all) { return Find(all, InputEventType::PointerUp) != nullptr; });
    const InputEvent* down = Find(events, InputEventType::PointerDown);
    const InputEvent* up = Find(events, InputEventType::PointerUp);
    ASSERT_TRUE(down && up);
    EXPECT_EQ(down->button, 1);
    EXPECT_NEAR(down->position.x, 200, 1);
    // Window y runs down and layout y runs up: (768 - 192) / 1.6 = 360, while x is just 320 / 1.6
    // = 200.
    EXPECT_NEAR(down->position.y, 360, 1);
    EXPECT_NEAR(up->position.x, 200, 1);
    EXPECT_NEAR(up->position.y, 360, 1);

    // F11 twice, then Alt+Enter twice: the window's own keys, never passed on.
    for (const char* key : {"F11", "alt+Return"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(x.Run({"xdotool", "key", key}), 0);
        // Each press is waited for before the next, otherwise two quick toggles could cancel out
        // unseen.
        auto on = PumpUntil(
            *w, [&](auto&) { return w->IsFullscreen(); }, 2000);
        EXPECT_TRUE(w->IsFullscreen());
        ASSERT_EQ(x.Run({"xdotool", "key", key}), 0);
        auto off = PumpUntil(
            *w, [&](auto&) { return !w->IsFullscreen(); }, 2000);
        EXPECT_FALSE(w->IsFullscreen());
        for (const auto* events : {&on, &off}) {
            // Alt+Enter could slip through as a plain Enter, so both key names are looked for
            // after either shortcut.
            EXPECT_EQ(Find(*events, InputEventType::KeyDown, keys::kEnter), nullptr);
            EXPECT_EQ(Find(*events, InputEventType::KeyDown, "F11"), nullptr);
        }
    }
    // Without a window manager the X server answers the resizes late.
    PumpUntil(
        *w, [](auto&) { return false; }, 500);

    // Backspace goes first, so its KeyDown is already in the list when the Quit from Ctrl+Q ends
    // the wait.
    ASSERT_EQ(x.Run({"xdotool", "key", "BackSpace", "ctrl+q"}), 0);
    events = PumpUntil(*w, [](auto& all) { return Find(all, InputEventType::Quit) != nullptr; });
    const InputEvent* key = Find(events, InputEventType::KeyDown, keys::kBackspace);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->text, keys::kBackspace);
    EXPECT_TRUE(Find(events, InputEventType::Quit));
    EXPECT_TRUE(w->CloseRequested());

    // The window is destroyed before its state file is read, so a state saved as late as the
    // destructor still counts.
    w.reset();
    // The fallback differs from the expected state in every field, so a missing file cannot pass
    // for a saved one.
    WindowState saved = WindowState::Load(options.stateFile, {100, 100, true});
    EXPECT_EQ(saved.width, 1280);
    EXPECT_EQ(saved.height, 768);
    EXPECT_FALSE(saved.fullscreen);
    Log::SetEcho(true);
}

TEST(SdlWindow, HidingShowingAndResizingSayWhenTheScreenMustBeDrawnAgain) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer x;
    ASSERT_TRUE(x.Running() && x.Error().empty()) << x.Error();
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    Log::SetEcho(false);
    WindowOptions options;
    options.title = "bakery-redraw-" + std::to_string(getpid());
    options.vsync = false;
    std::string error;
    auto w = SdlWindow::Create(options, &error);
    ASSERT_TRUE(w) << error;
    PumpUntil(
        *w, [](auto&) { return false; }, 300);
    // Taking the request also clears it, which is why the same call must say false on the next
    // line.
    EXPECT_TRUE(w->TakeRedrawRequest()) << "a new window has nothing on it yet";
    EXPECT_FALSE(w->TakeRedrawRequest()) << "asked once";
    EXPECT_TRUE(w->Visible());
    PumpUntil(
        *w, [](auto&) { return false; }, 200);
    EXPECT_FALSE(w->TakeRedrawRequest()) << "nothing happened to the window";

    ASSERT_EQ(x.Run({"xdotool", "search", "--sync", "--name", options.title, "windowunmap", "--sync", "%1"}), 0);
    PumpUntil(*w, [&](auto&) { return !w->Visible(); });
    EXPECT_FALSE(w->Visible());
    ASSERT_EQ(x.Run({"xdotool", "search", "--sync", "--name", options.title, "windowmap", "--sync", "%1"}), 0);
    PumpUntil(*w, [&](auto&) { return w->Visible(); });
    EXPECT_TRUE(w->Visible());
    // Being visible is not the end of it: the extra wait lets the events that follow the mapping
    // arrive before the request is taken.
    PumpUntil(
        *w, [](auto&) { return false; }, 200);
    EXPECT_TRUE(w->TakeRedrawRequest()) << "shown again";

    ASSERT_EQ(x.Run({"xdotool", "search", "--sync", "--name", options.title, "windowsize", "%1", "1000", "600"}), 0);
    PumpUntil(*w, [&](auto&) { return w->Size() == PixelSize{1000, 600}; });
    ASSERT_EQ(w->Size(), (PixelSize{1000, 600}));
    // The request for showing the window was taken above, so this one is left to the resize.
    EXPECT_TRUE(w->TakeRedrawRequest()) << "resized";
    EXPECT_GT(w->RefreshRate(), 0);
    Log::SetEcho(true);
}

TEST(SdlWindow, OpensAtTheRememberedSize) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer x;
    ASSERT_TRUE(x.Running() && x.Error().empty()) << x.Error();
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    TempDir dir;
    WindowOptions options;
    options.stateFile = (dir.path / "window.json").string();
    options.vsync = false;
    // Written before Create, which reads the size from it.
    ASSERT_TRUE((WindowState{1000, 600, false}).Save(options.stateFile));
    std::string error;
    auto w = SdlWindow::Create(options, &error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->Size(), (PixelSize{1000, 600}));
    // 1000 x 600 is 1.25 per unit with no bars: the window's middle is the layout's.
    Vec2 mid = w->WindowToLayout({500, 300});
    // 500 / 1.25 = 400 and 300 / 1.25 = 240. In the middle the direction of y makes no difference.
    EXPECT_NEAR(mid.x, 400, 0.01);
    EXPECT_NEAR(mid.y, 240, 0.01);
    // Nothing is compared here: going fullscreen, drawing a frame and coming back only has to run
    // through.
    w->SetFullscreen(true);
    w->GetRenderer().BeginFrame(Color::Black());
    w->GetRenderer().EndFrame();
    w->SetFullscreen(false);
}

} // namespace
} // namespace bakery::test
