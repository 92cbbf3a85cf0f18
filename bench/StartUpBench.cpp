#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "app/Game.h"
#include "platform/content/Archive.h"
#include "platform/content/ContentHash.h"
#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/storage/Paths.h"

// A second start of the game, every archive already in the device cache: the time
// from the loading scene becoming active to the main scene being active, against
// reading the same eight cached files, hashing each (as the cache checks them)
// and unpacking every entry. The splash (its fixed logo wait and fade) is run but
// not counted. The archives come from a bakery-server on loopback, so the
// manifest is cached by version like the rest.
namespace {

using namespace bakery;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kGiveUpSeconds = 30;

struct WarmCache {
    std::unique_ptr<test::ServerProcess> server;
    test::TempDir temp;
    fs::path root = temp.Path();
    std::string dataDir;
    std::vector<fs::path> cached;
    std::string error;

    WarmCache() {
        Log::SetEcho(false);
        server = std::make_unique<test::ServerProcess>(
            std::vector<std::string>{"--port", "0", "--archives", BAKERY_BINARY_DIR "/archives"});
        if (server->Port() == 0) {
            error = "bakery-server did not start";
            return;
        }
        dataDir = (root / "data").string();
        fs::create_directories(root / "data/config");
        std::ofstream(root / "data/config/settings.json")
            << "{\"serverUrl\": \"" << server->BaseUrl() << "\", \"archiveBaseUrl\": \"" << server->BaseUrl()
            << "\"}";
        // The prior run that fills the cache.
        int frames = 0;
        if (Run(frames) < 0) return;
        for (const auto& e : fs::directory_iterator(root / "data/cache/archives")) cached.push_back(e.path());
        std::sort(cached.begin(), cached.end());
        if (cached.size() != 8) error = std::to_string(cached.size()) + " files in the cache, not 8";
    }

    // Starts the game, steps it through the splash untimed, then times the loading
    // scene until "Main" is active. Seconds, or -1 with `error` set.
    double Run(int& framesInSpan) {
        Log::Clear();
        Options o;
        o.headless = true;
        o.dataDir = dataDir;
        auto game = std::make_unique<Game>(o);
        if (!game->Init(error)) return -1;
        game->Start();
        auto scene = [&] { return game->GetEngine().ActiveScene()->Name(); };
        const auto giveUp = Clock::now() + std::chrono::duration<double>(kGiveUpSeconds);
        while (scene() == "Splash" && Clock::now() < giveUp) {
            game->Frame(Game::kHeadlessStep);
            // The splash also waits for the notification answer: let the server work.
            usleep(50);
        }
        if (scene() != "AssetLoadingScene") {
            error = "the splash went to " + scene();
            return -1;
        }
        framesInSpan = 0;
        const auto start = Clock::now();
        while (scene() == "AssetLoadingScene" && Clock::now() < giveUp) {
            game->Frame(Game::kHeadlessStep);
            ++framesInSpan;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (scene() != "Main") {
            error = "loading ended in " + scene() + " after " + std::to_string(framesInSpan) + " frames";
            return -1;
        }
        game.reset();
        Paths::SetDataDirOverride("");
        return seconds;
    }
};

WarmCache& Warm() {
    static WarmCache warm;
    return warm;
}

void BM_StartUpWarmCacheLoadingToMain(benchmark::State& state) {
    WarmCache& w = Warm();
    int frames = 0;
    for (auto _ : state) {
        if (!w.error.empty()) break;
        const double seconds = w.Run(frames);
        if (seconds < 0) break;
        state.SetIterationTime(seconds);
    }
    if (!w.error.empty()) state.SkipWithError(w.error.c_str());
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartUpWarmCacheLoadingToMain)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Baseline: the same cached files read, hashed and unpacked entry by entry.
void BM_StartUpBaselineUnzipAndHashCache(benchmark::State& state) {
    WarmCache& w = Warm();
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    size_t entries = 0, unpacked = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        entries = unpacked = 0;
        for (const fs::path& path : w.cached) {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            benchmark::DoNotOptimize(ContentHash::Of(bytes));
            Archive archive;
            if (!archive.OpenMemory(std::move(bytes))) {
                state.SkipWithError(archive.Error().c_str());
                return;
            }
            for (const std::string& e : archive.Entries()) {
                auto data = archive.Read(e);
                unpacked += data ? data->size() : 0;
                ++entries;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["entries"] = double(entries);
    state.counters["unpackedBytes"] = double(unpacked);
}
BENCHMARK(BM_StartUpBaselineUnzipAndHashCache)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
