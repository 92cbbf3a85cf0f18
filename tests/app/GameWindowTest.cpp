#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "backend/sdl/XvfbServer.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "app/Game.h"
#include "app/Presentation.h"
#include "core/MainStateController.h"
#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/storage/Paths.h"
#include "platform/render/RenderTypes.h"
#include "platform/storage/WindowState.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// The game in a real window on a private X server, run until its main scene
// shows; everything it set for the run is put back when it goes.
struct WindowedGame {
    XvfbServer x;
    TempDir dir;
    std::unique_ptr<Game> game;
    std::unique_ptr<Presentation> screen;
    std::string error;

    // False, with `error`, when the window or the main scene could not be had.
    // `size` is the window's size to open at, when given.
    bool OpenToMain(std::optional<PixelSize> size = std::nullopt) {
        if (!x.Running() || !x.Error().empty()) {
            error = "Xvfb: " + x.Error();
            return false;
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        Log::SetEcho(false);
        Options o;
        o.dataDir = dir.Path().string();
        game = std::make_unique<Game>(o);
        if (!game->Init(error)) return false;
        if (size && !(WindowState{size->w, size->h, false}).Save(WindowState::DefaultPath())) {
            error = "cannot write the window's size";
            return false;
        }
        screen = std::make_unique<Presentation>(*game);
        if (!screen->OpenWindow(error, false)) return false;
        game->Start();
        Engine& engine = game->GetEngine();
        for (int i = 0; i < 60 * 30 && engine.ActiveScene()->Name() != "Main"; ++i) screen->WindowFrame(1.0f / 60);
        if (engine.ActiveScene()->Name() != "Main") {
            error = "the game stayed in " + engine.ActiveScene()->Name();
            return false;
        }
        return true;
    }

    ~WindowedGame() {
        screen.reset();
        game.reset();
        Paths::SetDataDirOverride("");
        unsetenv("SDL_VIDEODRIVER");
        Log::SetEcho(true);
    }
};

} // namespace

// The whole game in a real window on a private X server: a real mouse click on
// the kitchen button goes through SDL, the letterbox mapping and the UI routing.
TEST(GameWindow, ARealClickOnTheKitchenButtonSwitchesTheScreen) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    WindowedGame w;
    ASSERT_TRUE(w.OpenToMain()) << w.error;
    {
        Game& game = *w.game;
        Presentation& screen = *w.screen;
        XvfbServer& x = w.x;
        screen.WindowFrame(1.0f / 60);
        auto* states = MainStateController::SharedInstance();
        ASSERT_TRUE(states);
        ASSERT_EQ(states->GetStateName(), "bakery");

        GameObject* button = game.GetEngine().ActiveScene()->Find("Main/TopBar/ToKitchen");
        ASSERT_TRUE(button);
        const Vec2 at = screen.LayoutToWindow(button->rect.WorldRect().Center());
        ASSERT_EQ(x.Run({"xdotool", "search", "--sync", "--name", "Bakery", "mousemove", "--window", "%1",
                         std::to_string(int(at.x)), std::to_string(int(at.y)), "click", "1"}),
                  0);
        for (int i = 0; i < 400 && states->GetStateName() != "kitchen"; ++i) {
            screen.WindowFrame(1.0f / 60);
            usleep(5000);
        }
        EXPECT_EQ(states->GetStateName(), "kitchen");
    }
}

// On an idle main scene the game shows nothing new, so it presents nothing; a
// hidden window is not drawn at all while the game's clock runs on; shown
// again, the next frame is drawn whole.
TEST(GameWindow, AnIdleOrHiddenWindowIsNotDrawnAndShowsAgainAtOnce) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    WindowedGame w;
    ASSERT_TRUE(w.OpenToMain()) << w.error;
    {
        Presentation& screen = *w.screen;
        XvfbServer& x = w.x;
        Engine& engine = w.game->GetEngine();
        for (int i = 0; i < 120; ++i) screen.WindowFrame(1.0f / 60);

        const uint64_t idle = screen.PresentedFrames();
        for (int i = 0; i < 60; ++i) screen.WindowFrame(1.0f / 60);
        EXPECT_EQ(screen.PresentedFrames(), idle) << "an idle main scene was presented again";
        EXPECT_GT(screen.ShownFrame().culled, 0) << "nothing of the main scene is under its backgrounds";

        ASSERT_EQ(x.Run({"xdotool", "search", "--sync", "--name", "Bakery", "windowunmap", "--sync", "%1"}), 0);
        const double before = engine.Clock().time;
        for (int i = 0; i < 60; ++i) screen.WindowFrame(1.0f / 60);
        EXPECT_NEAR(engine.Clock().time - before, 1.0, 1e-3) << "the clock stopped while hidden";
        screen.RedrawEveryFrame(true);
        for (int i = 0; i < 10; ++i) screen.WindowFrame(1.0f / 60);
        EXPECT_EQ(screen.PresentedFrames(), idle) << "a hidden window was drawn";
        screen.RedrawEveryFrame(false);

        ASSERT_EQ(x.Run({"xdotool", "search", "--sync", "--name", "Bakery", "windowmap", "--sync", "%1"}), 0);
        for (int i = 0; i < 100 && screen.PresentedFrames() == idle; ++i) {
            screen.WindowFrame(1.0f / 60);
            usleep(5000);
        }
        EXPECT_EQ(screen.PresentedFrames(), idle + 1) << "shown again, the window was not drawn once";
    }
}

// A screen that changes every frame is drawn at the display's pace and no faster,
// also where presents do not wait for the display (the software renderer): a
// small window, whose frames cost little, would otherwise be drawn hundreds of
// times a second.
TEST(GameWindow, AScreenRedrawnEveryFrameKeepsTheDisplaysPace) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    WindowedGame w;
    ASSERT_TRUE(w.OpenToMain(PixelSize{WindowState::kMinWidth, WindowState::kMinHeight})) << w.error;
    Presentation& screen = *w.screen;
    screen.RedrawEveryFrame(true);
    screen.RunWindow(0.2);
    const uint64_t before = screen.PresentedFrames();
    const auto start = std::chrono::steady_clock::now();
    screen.RunWindow(1.0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perSecond = double(screen.PresentedFrames() - before) / wall;
    EXPECT_LE(perSecond, 66) << "presents outran a 60 Hz display";
    EXPECT_GE(perSecond, 10) << "a changing screen was hardly drawn";
}

// What the main scene's first frame showed is noted; the next start makes those
// pictures while the splash plays, and its first main frame shows every one of
// them, at the same places and sizes, none decoded by that frame itself.
TEST(GameWindow, TheNextStartMakesTheMainScenesPicturesBeforeItsFirstFrame) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    WindowedGame w;
    ASSERT_TRUE(w.OpenToMain()) << w.error;
    const std::vector<std::pair<Rect, PixelSize>> first = w.screen->ShownPictures();
    const Presentation::FrameFigures before = w.screen->ShownFrame();
    EXPECT_EQ(before.picturesAhead, 0u) << "nothing was noted before the first start";
    ASSERT_FALSE(first.empty());

    w.screen.reset();
    w.game.reset();
    ASSERT_TRUE(w.OpenToMain()) << w.error;
    const Presentation::FrameFigures after = w.screen->ShownFrame();
    EXPECT_GT(after.picturesAhead, 0u);
    EXPECT_EQ(after.picturesMade + after.picturesAhead, before.picturesMade)
        << "a picture made twice, or one the first frame did not show";
    EXPECT_EQ(w.screen->ShownPictures(), first);
}

// Another texture variant chosen since: the pictures noted come from the other
// archive, so the first frame takes none of them and shows the new variant's.
TEST(GameWindow, PicturesNotedFromAnotherVariantAreNotShown) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    WindowedGame w;
    w.dir.Write("config/settings.json", R"({"textureVariant": "4x"})");
    ASSERT_TRUE(w.OpenToMain()) << w.error;
    const std::vector<std::pair<Rect, PixelSize>> at4x = w.screen->ShownPictures();
    w.screen.reset();
    w.game.reset();

    w.dir.Write("config/settings.json", R"({"textureVariant": "2x"})");
    ASSERT_TRUE(w.OpenToMain()) << w.error;
    EXPECT_EQ(w.screen->ShownFrame().picturesAhead, 0u);
    EXPECT_EQ(w.screen->ShownPictures().size(), at4x.size());
    std::string log;
    std::ifstream in(w.dir.Path() / "bakery.log");
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Finished loading textures.2x"), std::string::npos) << "the 2x archive was not loaded as before";
    EXPECT_EQ(log.find("textures.4x taken from the cache (read ahead)"), std::string::npos);
}

namespace {

std::string ReadLog(const TempDir& dir) {
    std::ifstream in(dir.Path() / "bakery.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double NumberAfter(const std::string& text, const std::string& prefix) {
    const auto at = text.find(prefix);
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + prefix.size());
}

// The sanitizer build plays several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlower = 6;
#else
constexpr double kSlower = 1;
#endif

} // namespace

// The bot's minutes in a real window go in fixed steps as fast as the frames are
// drawn, far quicker than the wall clock, and the program ends when they are
// played, as it does headless.
TEST(GameWindow, TheBotPlaysInTheWindowFasterThanTheClockAndEnds) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer x;
    ASSERT_TRUE(x.Running()) << x.Error();
    TempDir dir;
    // The smallest window draws a frame in a fraction of the display's period even
    // in the software renderer, so the margin below holds on a busy machine too.
    std::filesystem::create_directories(dir.Path() / "config");
    std::ofstream(dir.Path() / "config" / "window.json") << R"({"width": 400, "height": 240})";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun r = Bakery("--data-dir " + dir.Path().string() + " --autoplay 0.5 --seed 5");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unsetenv("SDL_VIDEODRIVER");

    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: 0.5 game minutes"), std::string::npos) << r.output;
    const std::string log = ReadLog(dir);
    ASSERT_NE(log.find("Drawing with the"), std::string::npos) << "no window renderer:\n" << log;
    const auto at = log.find("Autoplay in the window ended: ");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    const double presented = NumberAfter(line, "ended: "), frames = NumberAfter(line, " of ");
    EXPECT_GE(frames, 30 * 60) << "fewer frames than 30 s in steps of 1/60 s";
    EXPECT_GT(presented, 0) << "the play was never drawn";
    EXPECT_LE(presented, frames);
    EXPECT_LT(wall, 30 * kSlower) << "the bot's play kept the wall clock's pace";
}

// Closing the window (here the way a terminal's Ctrl+C or a system shutting down
// does: SDL makes SIGTERM a close) ends the bot's play at once, not after its
// minutes.
TEST(GameWindow, ClosingTheWindowEndsTheBotsPlay) {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer x;
    ASSERT_TRUE(x.Running()) << x.Error();
    TempDir dir;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const pid_t pid = StartQuietly({std::string(BAKERY_BINARY_DIR) + "/bakery", "--data-dir", dir.Path().string(),
                                    "--autoplay", "60", "--seed", "5"});
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_GT(pid, 0);

    for (int i = 0; i < 3000 && ReadLog(dir).find("Scene Main first shown") == std::string::npos; ++i) usleep(10000);
    if (ReadLog(dir).find("Scene Main first shown") == std::string::npos) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_NE(ReadLog(dir).find("Scene Main first shown"), std::string::npos) << ReadLog(dir);
    kill(pid, SIGTERM);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 1000 && ended == 0; ++i) {
        ended = waitpid(pid, &status, WNOHANG);
        if (ended == 0) usleep(10000);
    }
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the bot played on after its window was closed";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_NE(ReadLog(dir).find("autoplay: stopped after"), std::string::npos) << ReadLog(dir);
}
