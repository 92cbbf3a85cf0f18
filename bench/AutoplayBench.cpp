#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "PairedTimer.h"
#include "support/TempDir.h"
#include "app/Autoplay.h"
#include "app/Game.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Paths.h"
#include "platform/system/Log.h"

// Ten minutes of the bot's play on a new game, headless at fixed 1/60 s steps,
// against the engine stepping an empty scene the same number of frames: what the
// game and the bot cost on top of the bare frame loop. The loading before the
// bakery opens is not counted.
namespace {

using namespace bakery;

constexpr double kMinutes = 10;

void BM_AutoplayAgainstEmptyFrameLoop(benchmark::State& state) {
    Log::SetEcho(false);
    PairedTimer timer;
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        test::TempDir dir;
        Options options;
        options.headless = true;
        options.seed = 5;
        options.dataDir = dir.Path().string();
        auto game = std::make_unique<Game>(options);
        std::string error;
        if (!game->Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        game->Start();
        for (int i = 0; i < 60 * 60 && game->GetEngine().ActiveScene()->Name() != "Main"; ++i)
            game->Frame(Game::kHeadlessStep);
        // Made before the bakery's first frame, in which its saved game loads.
        Autoplay bot(*game, kMinutes, "");
        const double wall = timer.Game([&] { bot.Run(); });
        gameSeconds += bot.Result().minutes * 60;
        wallSeconds += wall;
        if (!bot.Checks().Failures().empty()) state.SkipWithError(bot.Checks().Failures().front().c_str());
        game.reset();
        Paths::SetDataDirOverride("");

        Engine engine;
        engine.ResetScene("bench");
        const long frames = long(kMinutes * 60 * 60);
        timer.Baseline([&] {
            for (long f = 0; f < frames; ++f) engine.Step(Game::kHeadlessStep);
        });
    }
    timer.Report(state);
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_AutoplayAgainstEmptyFrameLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
