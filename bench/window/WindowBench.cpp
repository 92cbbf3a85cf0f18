// The game in a real window against the least an SDL2 program can do with the
// same window (bakery_minimal_window), both presenting at the display's rate:
// idle CPU on the main scene, with a popup and in the kitchen; the CPU cost of a
// frame of a busy screen; exec -> first splash frame and -> main scene, window
// and headless; peak memory, idle and after ten minutes of the bot's play at 2x
// and 4x textures (PlayMemory). Run it on an X display (bench/window-bench
// starts Xvfb); every ratio is of figures measured in the same run.
//
//   bakery_window_bench [--seconds S] [--repeat N] [--game BINARY]
//                       [--play-minutes M] [--seed N] [--play-only]
//
// --game measures another build of the game from outside as well (the same
// figures for the main scene), for before-and-after comparisons.
// --play-minutes sets the game time the bot plays (10; 0 leaves the play out),
// --seed its seed (1); --play-only measures the play alone. The exit code is
// non-zero when the play's peak at 2x is not below its bound.
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PlayMemory.h"
#include "ProcessProbe.h"
#include "TextFigures.h"
#include "app/Game.h"
#include "app/GameScriptHost.h"
#include "app/Presentation.h"
#include "backend/sdl/WindowRenderDriver.h"
#include "app/ScriptRunner.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Paths.h"
#include "platform/system/Log.h"

namespace fs = std::filesystem;
using namespace bakery;

namespace {

double seconds = 4;

// This run's data folder called `name`.
std::string BenchDir(const std::string& name) {
    return (fs::temp_directory_path() / ("bakery-window-bench-" + std::to_string(getpid()) + "-" + name)).string();
}

std::string FreshDir(const std::string& name) {
    const std::string dir = BenchDir(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The monotonic time a log line "<prefix><number> ms" gives; 0 when there is none.
double LoggedAt(const std::string& log, const std::string& prefix) { return NumberAfter(log, prefix); }

double Figure(const std::string& line, const std::string& key) { return NumberAfter(line, key + "="); }

struct Minimal {
    double cpu = 0, fps = 0, firstFrameMs = 0, peakMb = 0;
};

// The minimal program draws with the renderer the game's window would get, so
// both pay the same driver; `gl` forces the GL one for comparison.
// `rate`, when given, is the presents per second it keeps instead of the display's.
Minimal RunMinimal(const std::string& binary, bool picture = false, bool gl = false, double rate = 0) {
    std::vector<std::string> args{binary, "--seconds", std::to_string(seconds + 1.5)};
    if (picture) args.push_back("--picture");
    if (rate > 0) args.insert(args.end(), {"--rate", std::to_string(rate)});
    if (!gl && !std::getenv("SDL_RENDER_DRIVER") && ChooseWindowRenderDriver() == WindowRenderDriver::Software)
        args.push_back("--software");
    ProcessProbe p(args);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Minimal m;
    m.cpu = ProcessProbe::CpuShare(p, seconds);
    const std::string out = p.Wait();
    m.fps = Figure(out, "fps");
    m.firstFrameMs = Figure(out, "first_frame_at_ms") - p.StartedAtMs();
    m.peakMb = Figure(out, "peak_rss_kb") / 1024;
    return m;
}

struct Outside {
    double cpu = -1, peakMb = 0;
    std::map<std::string, double> ms; // milestones after exec
};

// A build of the game started as a player would, measured once its main scene
// shows: in a new data folder, or `again` in the one the last start left (its
// archives cached, its save there), as every start after the first.
// `variant` forces a texture variant ("2x", "4x").
Outside RunGame(const std::string& binary, bool headless, const std::string& name, bool again = false,
                const std::string& variant = "") {
    const std::string dir = again ? BenchDir(name) : FreshDir(name);
    if (!variant.empty()) {
        fs::create_directories(fs::path(dir) / "config");
        std::ofstream(fs::path(dir) / "config" / "settings.json") << "{\"textureVariant\": \"" << variant << "\"}\n";
    }
    // The log is appended to: only this start's lines may be read.
    fs::remove(fs::path(dir) / "bakery.log");
    std::vector<std::string> args{binary, "--data-dir", dir};
    if (headless) args.insert(args.end(), {"--headless", "--seconds", "15"});
    ProcessProbe p(args);
    const std::string logPath = dir + "/bakery.log";
    Outside o;
    std::string log;
    for (int i = 0; i < 3000 && log.find("Scene Main first shown") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        log = ReadText(logPath);
    }
    if (!headless && log.find("Scene Main first shown") != std::string::npos) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        o.cpu = ProcessProbe::CpuShare(p, seconds);
    }
    o.peakMb = double(p.PeakRssKb()) / 1024;
    p.Stop();
    log = ReadText(logPath);
    for (const char* scene : {"Splash", "AssetLoadingScene", "Main"}) {
        const double at = LoggedAt(log, std::string("Scene ") + scene + " first shown at ");
        if (at > 0) o.ms[scene] = at - p.StartedAtMs();
    }
    if (double at = LoggedAt(log, "main entered at "); at > 0) o.ms["main()"] = at - p.StartedAtMs();
    if (double at = LoggedAt(log, "Window open in "); at > 0) o.ms["window"] = at;
    if (double at = LoggedAt(log, "ms, sound in "); at > 0) o.ms["sound"] = at;
    if (again) fs::remove_all(dir);
    return o;
}

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Inside {
    double cpu = 0, presentsPerSecond = 0, cpuMsPerPresent = 0;
};

Inside Measure(Presentation& screen) {
    screen.RunWindow(1);
    const double cpu0 = ProcessCpuSeconds(), t0 = ProcessProbe::MonotonicMs();
    const uint64_t presents0 = screen.PresentedFrames();
    screen.RunWindow(seconds);
    const double cpu = ProcessCpuSeconds() - cpu0, wall = (ProcessProbe::MonotonicMs() - t0) / 1e3;
    const double presents = double(screen.PresentedFrames() - presents0);
    return {cpu / wall, presents / wall, presents > 0 ? cpu * 1e3 / presents : 0};
}

bool Play(Game& game, const std::string& steps) {
    Result<std::vector<ScriptStep>> parsed = ScriptRunner::Parse(steps);
    std::string failure = parsed ? std::string() : parsed.Error();
    GameScriptHost host(game);
    if (parsed && ScriptRunner(host).Run(*parsed, failure)) return true;
    std::fprintf(stderr, "window bench: %s\n", failure.c_str());
    return false;
}

// Each repeat builds a new game in this same process: its peak (read through
// ProcessProbe::PeakRssKbOf) is its own, not the highest of every game before it.
// The heap the last game freed is handed back first, or the next one's peak would
// start from it.
void ResetPeakRss() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The current build, in this process: the idle screens and a busy one, each
// against the minimal program presenting as often as the game did.
void RunScenes(const std::string& minimal, double minimalMb, double pictureMb) {
    Log::SetEcho(false);
    ResetPeakRss();
    Options options;
    options.dataDir = FreshDir("inside");
    Game game(options);
    Presentation screen(game);
    std::string error;
    if (!game.Init(error) || !screen.OpenWindow(error)) {
        std::fprintf(stderr, "window bench: %s\n", error.c_str());
        return;
    }
    game.Start();
    for (int i = 0; i < 300 && game.GetEngine().ActiveScene()->Name() != "Main"; ++i) screen.RunWindow(0.1);
    if (game.GetEngine().ActiveScene()->Name() != "Main") {
        std::fprintf(stderr, "window bench: the main scene never came\n");
        return;
    }
    auto report = [&](const char* what, const Inside& m) {
        const Presentation::FrameFigures f = screen.ShownFrame();
        // A screen that presents nothing is held against a program presenting twice a second.
        const Minimal same = RunMinimal(minimal, false, false, std::max(m.presentsPerSecond, 0.5));
        // Below a tick of the kernel's CPU clock over the run a ratio says nothing.
        char ratio[32] = "  -- ";
        if (same.cpu * seconds > 0.02) std::snprintf(ratio, sizeof ratio, "%5.1fx", m.cpu / same.cpu);
        std::printf("  %-28s cpu %5.1f%%  %s minimal at %.1f presents/s (%.1f%%)   presents %5.1f/s   "
                    "%.2f ms CPU per present   %d draws (%d culled) covering %.2f screens   pictures %.1f MB, "
                    "peak so far %.1f MB\n",
                    what, m.cpu * 100, ratio, same.fps, same.cpu * 100, m.presentsPerSecond, m.cpuMsPerPresent, f.drawn,
                    f.culled, f.screens, double(f.textureBytes) / (1024 * 1024),
                    double(ProcessProbe::PeakRssKbOf("self")) / 1024);
    };
    report("idle, main scene", Measure(screen));
    if (!Play(game, "tap Main/TopBar/MoneyBar/Menu\nwait 1\nexpect-active Main/Menu on\n")) return;
    report("idle, menu open", Measure(screen));
    if (!Play(game, "tap Main/Menu/Panel/About\nwait 1\nexpect-active Main/PopupManager/Panel on\n")) return;
    report("idle, popup open", Measure(screen));
    if (!Play(game, "tap Main/PopupManager/Panel/ButtonR\nwait 1\nexpect-active Main/PopupManager/Panel off\n"
                    "tap Main/TopBar/ToKitchen\nwait 1\n"))
        return;
    report("idle, kitchen", Measure(screen));
    // One batch in the oven: only the television's animation and the timer change.
    if (!Play(game, "tap Main/Kitchen/Ovens/Oven1/Container/Stand/Oven\nwait 0.5\n"
                    "tap Main/CookBook/Panel/Recipes/Content/sugar_cookies\n"
                    "tap Main/CookBook/Panel/Ingredients/Content/flour\nwait 0.5\n"
                    "tap Main/IngredientShop/Panel/Regular/Buy\nwait 0.5\ntap Main/CookBook/Panel/Bake\nwait 2.2\n"
                    "expect-active Main/Kitchen/TV/SpeedUp on\n"))
        return;
    report("kitchen, an oven baking", Measure(screen));
    if (!Play(game, "tap Main/TopBar/ToBakery\nwait 1\n")) return;
    screen.RedrawEveryFrame(true);
    report("busy: every frame redrawn", Measure(screen));
    screen.RedrawEveryFrame(false);
    const double pictures = double(screen.ShownFrame().textureBytes) / (1024 * 1024);
    std::printf("  pictures decoded %.1f MB; peak RSS of this process %.1f MB, allowed minimal + 1.2 x pictures + 20 "
                "= %.1f MB\n",
                pictures, double(ProcessProbe::PeakRssKbOf("self")) / 1024, minimalMb + 1.2 * pictures + 20);
    // The shader compiler a software GL driver brings in with the first textured
    // draw is no cost of this game: show what is left once it is taken out.
    std::printf("  minimal drawing one picture: peak %.1f MB (%.1f MB more than the plain one); the same bound "
                "from it %.1f MB\n",
                pictureMb, pictureMb - minimalMb, pictureMb + 1.2 * pictures + 20);
    fs::remove_all(options.dataDir);
    Paths::SetDataDirOverride("");
}

void PrintOutside(const char* what, const Outside& o, double minimalCpu, double minimalMb) {
    std::printf("  %-10s", what);
    if (o.cpu >= 0)
        std::printf(" idle main cpu %5.1f%% (%.1fx minimal)  peak %.1f MB (minimal + %.1f MB)", o.cpu * 100,
                    minimalCpu > 0 ? o.cpu / minimalCpu : 0, o.peakMb, o.peakMb - minimalMb);
    for (const auto& [k, v] : o.ms)
        if (k == "main()" || k == "window" || k == "sound") std::printf("  %s %.0f ms", k.c_str(), v);
    // Each span from one scene's first frame on screen to the next one's.
    const struct {
        const char *name, *from, *to;
    } spans[] = {{"exec->splash", nullptr, "Splash"},
                 {"splash->loading", "Splash", "AssetLoadingScene"},
                 {"loading->main", "AssetLoadingScene", "Main"},
                 {"exec->main", nullptr, "Main"}};
    for (const auto& span : spans)
        if (o.ms.count(span.to) && (!span.from || o.ms.count(span.from)))
            std::printf("  %s %.0f ms", span.name, o.ms.at(span.to) - (span.from ? o.ms.at(span.from) : 0));
    std::printf("\n");
}

double LoadingToMain(const Outside& o) {
    return o.ms.count("AssetLoadingScene") && o.ms.count("Main") ? o.ms.at("Main") - o.ms.at("AssetLoadingScene") : 0;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    std::string game = (self / "bakery").string(), other;
    int repeat = 2;
    PlayMemoryOptions play;
    play.game = game;
    play.minimal = (self / "bakery_minimal_window").string();
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) repeat = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--game") && i + 1 < argc) other = argv[++i];
        else if (!std::strcmp(argv[i], "--play-minutes") && i + 1 < argc) play.minutes = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) play.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--play-only")) repeat = 0;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "window bench: no DISPLAY (bench/window-bench starts Xvfb)\n");
        return 2;
    }
    const std::string& minimal = play.minimal;
    for (int run = 1; run <= repeat; ++run) {
        std::printf("run %d of %d, %.0f s per figure\n", run, repeat, seconds);
        const Minimal m = RunMinimal(minimal);
        std::printf("  minimal    cpu %5.1f%%  %.1f fps  first frame %.0f ms after exec  peak %.1f MB\n", m.cpu * 100,
                    m.fps, m.firstFrameMs, m.peakMb);
        const Minimal gl = RunMinimal(minimal, false, true);
        std::printf("  minimal on GL: cpu %5.1f%%  %.1f fps  first frame %.0f ms after exec  peak %.1f MB\n",
                    gl.cpu * 100, gl.fps, gl.firstFrameMs, gl.peakMb);
        // The second start is a player's usual one: the archives cached, and what
        // the first start noted for it there.
        auto starts = [&](const char* what, const std::string& binary, const std::string& name) {
            const Outside first = RunGame(binary, false, name), cached = RunGame(binary, false, name, true);
            const Outside headless = RunGame(binary, true, name + "-headless"),
                          headlessCached = RunGame(binary, true, name + "-headless", true);
            PrintOutside(what, first, m.cpu, m.peakMb);
            PrintOutside("  cached", cached, m.cpu, m.peakMb);
            PrintOutside("  headless", headless, m.cpu, m.peakMb);
            PrintOutside("    cached", headlessCached, m.cpu, m.peakMb);
            auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
            std::printf("  loading->main in the window against headless: first %.1fx, cached %.1fx (goal <= 3x)\n",
                        ratio(LoadingToMain(first), LoadingToMain(headless)),
                        ratio(LoadingToMain(cached), LoadingToMain(headlessCached)));
        };
        starts("this build", game, "window");
        // The same idle shop with each variant's pictures: what the larger ones cost once shown.
        const Outside at2 = RunGame(game, false, "idle-2x", false, "2x");
        const Outside at4 = RunGame(game, false, "idle-4x", false, "4x");
        std::printf("  idle shop peak: 2x %.1f MB, 4x %.1f MB = %.2fx the 2x figure\n", at2.peakMb, at4.peakMb,
                    at2.peakMb > 0 ? at4.peakMb / at2.peakMb : 0);
        fs::remove_all(BenchDir("idle-2x"));
        fs::remove_all(BenchDir("idle-4x"));
        if (!other.empty()) starts("--game", other, "other");
        const Minimal withPicture = RunMinimal(minimal, true);
        RunScenes(minimal, m.peakMb, withPicture.peakMb);
        const Minimal after = RunMinimal(minimal);
        std::printf("  minimal again: cpu %5.1f%%  %.1f fps (the spread between the two is the noise)\n",
                    after.cpu * 100, after.fps);
    }
    if (play.minutes <= 0) return 0;
    play.baselineSeconds = seconds + 1.5;
    return ReportPlayMemory(play) ? 0 : 1;
}
