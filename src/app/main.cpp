#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Presentation.h"
#include "app/ScriptSession.h"
#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/system/AppInfo.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds check the program for leaks at exit: the desktop bus library
// keeps a process-wide read buffer that SDL never shuts down. Only it is exempt.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace {

// What the window held at the end of the bot's play, for the window benchmark
// (which reads the log) and for anyone wondering where the memory went.
int RunAutoplayInWindow(bakery::Game& game, bakery::Presentation& screen) {
    using namespace bakery;
    const int code = game.RunAutoplay();
    const Presentation::FrameFigures shown = screen.ShownFrame();
    Log::Info("Autoplay in the window ended: " + std::to_string(screen.PresentedFrames()) + " of " +
              std::to_string(game.GetEngine().Clock().frame) + " frames presented, textures held " +
              std::to_string(shown.textureBytes) + " bytes, " + std::to_string(shown.textBytes) + " of them text");
    return code;
}

} // namespace

int main(int argc, char** argv) {
    using namespace bakery;
    const auto enteredMain = std::chrono::steady_clock::now();
    const std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "bakery: %s\nTry 'bakery --help'.\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s %s\n", AppInfo::ProductName().c_str(), AppInfo::Version().c_str());
        return 0;
    }
    // A script runs its own games: it may restart them.
    if (parsed.options.headless && !parsed.options.script.empty()) return ScriptSession(parsed.options).Run();
    Game game(parsed.options);
    std::string error;
    if (!game.Init(error)) {
        std::fprintf(stderr, "bakery: %s\n", error.c_str());
        return 1;
    }
    if (!parsed.options.exportSave.empty() || !parsed.options.importSave.empty()) return game.TransferSave();
    // On the clock every process shares: a benchmark that started us subtracts its exec time.
    Log::Info("main entered at " +
              std::to_string(std::chrono::duration<double, std::milli>(enteredMain.time_since_epoch()).count()) +
              " ms");
    Presentation screen(game);
    if (!parsed.options.headless) {
        const bool bot = parsed.options.autoplayMinutes > 0;
        std::string windowError;
        // The bot's frames come as fast as they are drawn: no present waits for the display.
        if (screen.OpenWindow(windowError, !bot)) {
            game.Start();
            return bot ? RunAutoplayInWindow(game, screen) : screen.RunWindow();
        }
        std::fprintf(stderr, "bakery: cannot open a window (%s); run with --headless where there is no display\n",
                     windowError.c_str());
        return 3;
    }
    screen.UseHeadless();
    game.Start();
    return game.RunHeadless();
}
