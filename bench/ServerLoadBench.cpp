#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/ClientCrowd.h"
#include "support/LatencyProbe.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

// bakery-server holding 1,000 concurrent downloads of a 256 KiB archive and 50
// clients that send a header line every two seconds, while time requests go on one
// after another; against the same time requests to the idle server. Counters: the
// slowest and the median time request (ms), and the downloads that arrived whole.
namespace {

using namespace bakery::test;
using namespace std::chrono_literals;

const std::string kTime = "GET /scripts/universal/gettime.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

struct Served {
    TempDir dir;
    std::string archive = std::string(256 * 1024, 'a');
    std::unique_ptr<ServerProcess> server;
    Served() {
        dir.Write("archives/bakery/1/Android/textures.4x", archive);
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--archives", (dir.Path() / "archives").string()});
    }
};

void Report(benchmark::State& state, std::vector<double> times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["slowest_ms"] = times.back() * 1000;
    state.counters["median_ms"] = times[times.size() / 2] * 1000;
    state.counters["requests"] = double(times.size());
}

void BM_TimeRequestsIdleServer(benchmark::State& state) {
    Served served;
    for (auto _ : state) {
        LatencyProbe probe(served.server->Port(), kTime);
        std::this_thread::sleep_for(3s);
        Report(state, probe.Stop());
    }
}

void BM_TimeRequestsBesideAThousandDownloadsAndFiftySlowClients(benchmark::State& state) {
    Served served;
    for (auto _ : state) {
        ClientCrowd crowd;
        const std::string get = "GET /bakery/1/Android/textures.4x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        for (int i = 0; i < 1000; ++i) crowd.Add({get});
        for (int i = 0; i < 50; ++i)
            crowd.Add({"GET / HTTP/1.1\r\n", "X-A: 1\r\n", "X-B: 2\r\n", "X-C: 3\r\n"}, 2000ms);
        LatencyProbe probe(served.server->Port(), kTime);
        crowd.Run(served.server->Port(), 30);
        Report(state, probe.Stop());
        int whole = 0;
        for (int i = 0; i < 1000; ++i) {
            const std::string& r = crowd.Clients()[std::size_t(i)].response;
            whole += r.size() > served.archive.size() && r.ends_with(served.archive);
        }
        state.counters["downloads_whole"] = whole;
    }
}

} // namespace

BENCHMARK(BM_TimeRequestsIdleServer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimeRequestsBesideAThousandDownloadsAndFiftySlowClients)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
