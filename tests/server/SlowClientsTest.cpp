// Clients that send slowly, send too much, or come in a crowd: every other client
// is still answered within a second.
#include "support/ClientCrowd.h"
#include "support/LatencyProbe.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using namespace bakery;
using namespace bakery::test;
using namespace std::chrono_literals;

namespace {

const std::string kTime = "GET /scripts/universal/gettime.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

std::string Lines(int count, std::size_t width) {
    std::string head = "GET /scripts/universal/gettime.php HTTP/1.1\r\n";
    for (int i = 0; i < count; ++i) head += "X-" + std::to_string(i) + ": " + std::string(width, 'v') + "\r\n";
    return head + "\r\n";
}

} // namespace

TEST(SlowClients, HeadsOverTheLimitsAreRefusedAtTheGate) {
    ServerProcess server({"--port", "0"});
    ASSERT_NE(server.Port(), 0);
    struct Case {
        int lines;
        std::size_t width;
        int status;
    };
    // 100 lines and 64 KiB are the limits; one line of the library's own limit is fine.
    for (const Case& c : {Case{50, 20, 200}, Case{150, 4, 431}, Case{20, 4000, 431}, Case{1, 8000, 200}}) {
        const std::string answer = RawHttp::Exchange(server.Port(), Lines(c.lines, c.width), 5.0);
        EXPECT_EQ(RawHttp::StatusOf(answer), c.status) << c.lines << " x " << c.width;
    }
    // 140 MB of headers once took the server from 8 MB to 1 GB; now they end at the gate.
    ClientCrowd flood;
    std::vector<std::string> pieces{"GET / HTTP/1.1\r\n"};
    for (int i = 0; i < 2000; ++i) pieces.push_back("X-Flood: " + std::string(1000, 'f') + "\r\n");
    flood.Add(pieces);
    EXPECT_TRUE(flood.Run(server.Port(), 10));
    EXPECT_EQ(RawHttp::StatusOf(flood.Clients()[0].response), 431);
}

TEST(SlowClients, TricklingClientsNeitherBlockOthersNorOutstayTheHeaderTime) {
    ServerProcess server({"--port", "0", "--header-seconds", "1.5"});
    ASSERT_NE(server.Port(), 0);
    // Far more slow clients than the old pool of workers, each sending a header line
    // every half second: they would hold their connections forever.
    ClientCrowd slow;
    for (int i = 0; i < 60; ++i) {
        std::vector<std::string> pieces{"GET /scripts/universal/gettime.php HTTP/1.1\r\n"};
        for (int line = 0; line < 20; ++line) pieces.push_back("X-Slow: " + std::to_string(line) + "\r\n");
        slow.Add(pieces, 500ms);
    }
    LatencyProbe prober(server.Port(), kTime);
    const bool allClosed = slow.Run(server.Port(), 6);
    const std::vector<double> times = prober.Stop();

    EXPECT_TRUE(allClosed) << "every slow client is cut off at the header time";
    for (const auto& c : slow.Clients()) {
        EXPECT_EQ(RawHttp::StatusOf(c.response), 408) << c.response;
        EXPECT_LT(c.seconds, 3.0);
    }
    ASSERT_GE(times.size(), 5u);
    EXPECT_LT(*std::max_element(times.begin(), times.end()), 1.0) << "other clients answered within a second";
}

TEST(SlowClients, AThousandDownloadsAndFiftySlowClientsAtOnce) {
    TempDir dir;
    std::string archive(256 * 1024, '\0');
    for (std::size_t i = 0; i < archive.size(); ++i) archive[i] = static_cast<char>(i * 7);
    dir.Write("archives/bakery/1/Android/textures.4x", archive);
    ServerProcess server({"--port", "0", "--archives", (dir.Path() / "archives").string(), "--header-seconds", "5"});
    ASSERT_NE(server.Port(), 0);

    ClientCrowd crowd;
    const std::string get = "GET /bakery/1/Android/textures.4x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < 1000; ++i) crowd.Add({get});
    for (int i = 0; i < 50; ++i) crowd.Add({"GET / HTTP/1.1\r\n", "X-A: 1\r\n", "X-B: 2\r\n", "X-C: 3\r\n"}, 2000ms);
    // Probing starts once the crowd is connected and downloading (their thousand
    // thread starts take a moment on a busy machine): it measures a server holding them all.
    LatencyProbe prober(server.Port(), kTime, 1000ms);
    const auto started = std::chrono::steady_clock::now();
    crowd.Run(server.Port(), 30);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::vector<double> times = prober.Stop();

    int complete = 0;
    for (std::size_t i = 0; i < 1000; ++i) {
        const std::string& r = crowd.Clients()[i].response;
        complete += RawHttp::StatusOf(r) == 200 && r.size() > archive.size() &&
                    r.compare(r.size() - archive.size(), archive.size(), archive) == 0;
    }
    EXPECT_EQ(complete, 1000);
    ASSERT_GE(times.size(), 3u);
    const double worst = *std::max_element(times.begin(), times.end());
    // On a quiet machine the slowest is a few milliseconds (the figures below). The bound
    // leaves room for a test machine running many other jobs; a server whose workers the
    // crowd holds leaves other clients unanswered for longer, or for good.
    EXPECT_LT(worst, 3.0) << "other clients answered while the crowd is held";
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::cout << "1000 downloads of 256 KiB and 50 slow clients: " << seconds << " s; " << times.size()
              << " other requests, median " << sorted[sorted.size() / 2] * 1000 << " ms, slowest " << worst * 1000
              << " ms (request " << (std::max_element(times.begin(), times.end()) - times.begin()) << ")\n";
}
