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

#include "PairedTimer.h"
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
// and opening each as an archive. The splash (its fixed logo wait and fade) is run but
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
            << "{\"serverUrl\": \"" << server->BaseUrl() << "\", \"archiveBaseUrl\": \"" << server->BaseUrl() << "\"}";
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

// Reading and checking what the main scene needs, at the least: each cached file
// read, hashed as the cache checks it, and opened as an archive (its index, no
// entry unpacked). Bytes read, or -1 with `error` set.
long long ReadAndCheck(const std::vector<fs::path>& files, std::string& error) {
    long long bytes = 0;
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        bytes += static_cast<long long>(data.size());
        benchmark::DoNotOptimize(ContentHash::Of(data));
        Archive archive;
        if (!archive.OpenMemory(std::move(data))) {
            error = path.string() + ": " + archive.Error();
            return -1;
        }
        benchmark::DoNotOptimize(archive.Entries().size());
    }
    return bytes;
}

// The loading scene to the main scene against ReadAndCheck over the cached files
// (the manifest and the seven archives the main scene depends on: all the first
// start fetched), five times per start.
void BM_StartUpWarmCacheAgainstReadingTheArchives(benchmark::State& state) {
    WarmCache& w = Warm();
    int frames = 0;
    long long bytes = 0;
    PairedTimer timer;
    for (auto _ : state) {
        if (!w.error.empty()) break;
        const double seconds = w.Run(frames);
        if (seconds < 0) break;
        timer.GameSeconds(seconds);
        state.SetIterationTime(seconds);
        for (int i = 0; i < 5 && bytes >= 0; ++i) timer.Baseline([&] { bytes = ReadAndCheck(w.cached, w.error); });
        if (bytes < 0) break;
    }
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    timer.Report(state);
    state.counters["frames"] = frames;
    state.counters["cachedBytes"] = double(bytes);
}
BENCHMARK(BM_StartUpWarmCacheAgainstReadingTheArchives)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
