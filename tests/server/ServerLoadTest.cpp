#include "FormPost.h"
#include "PostgresInstance.h"
#include "ServerCommand.h"

#include "server/ServerCipher.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

using namespace bakery;
using namespace bakery::test;

namespace {

const std::string kRedeemKey = "e8f27a4c19d05b3e6a7c2f81d49b0e53";
constexpr int kClients = 200;

// One player's start-up and a little play, as the game would send it.
int PlayOnce(int port, int client, bool keepAlive, std::vector<double>& latencies) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(30);
    http.set_read_timeout(30);
    // The game's HTTP client keeps its connection; an idle one holds a server worker.
    http.set_keep_alive(keepAlive);
    int failures = 0;
    auto timed = [&](auto&& request) {
        auto start = std::chrono::steady_clock::now();
        bool ok = request();
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ok) ++failures;
    };
    timed([&] {
        auto time = http.Get("/scripts/universal/gettime.php");
        if (!time) std::cerr << "time: " << httplib::to_string(time.error()) << "\n";
        return time && time->status == 200 && !time->body.empty();
    });
    const std::string device = "load-device-" + std::to_string(client) + (keepAlive ? "-kept" : "");
    timed([&] {
        FormAnswer answer = PostForm(http, "/scripts/redeem/process-code.php",
                                     {{"device_id", *ServerCipher::Encrypt(device, kRedeemKey)},
                                      {"code", *ServerCipher::Encrypt("EVERYONE", kRedeemKey)}});
        auto word = ServerCipher::Decrypt(answer.body, kRedeemKey);
        if (!word) std::cerr << "redeem: " << answer.status << " " << answer.body << "\n";
        return answer.status == 200 && word && *word == "ADD_MONEY_100";
    });
    std::string id;
    timed([&] {
        FormAnswer answer = PostForm(http, "/scripts/dovetide/leveldata.php",
                                     {{"id", "0"}, {"level", "2"}, {"money", "10.50"}, {"premium", "1"}});
        id = answer.body;
        return answer.status == 200 && id != "0";
    });
    timed([&] {
        FormAnswer answer = PostForm(http, "/scripts/dovetide/leveldata.php",
                                     {{"id", id}, {"level", "3"}, {"money", "99.00"}, {"premium", "1"}});
        return answer.status == 200 && answer.body == id;
    });
    return failures;
}

} // namespace

class ServerLoad : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerLoad, TwoHundredClientsAtOnceAllGetTheirAnswers) {
    TempDir dir;
    std::vector<std::string> store = {"--store", (dir.Path() / "store.sqlite").string()};
    if (GetParam() == "postgres") {
        PostgresInstance* postgres = PostgresInstance::Shared();
        if (!postgres) GTEST_SKIP() << "PostgreSQL cases skipped: " << PostgresInstance::Problem();
        store = {"--database", postgres->NewDatabase()};
    }
    std::vector<std::string> add = {"code-add", "EVERYONE", "ADD_MONEY_100", "--per-device"};
    add.insert(add.end(), store.begin(), store.end());
    ServerCommand added = ServerCommand::AddCode(add);
    ASSERT_EQ(added.exitCode, 0) << added.output;
    std::vector<std::string> args = {"--port", "0"};
    args.insert(args.end(), store.begin(), store.end());
    ServerProcess server(args);
    ASSERT_NE(server.Port(), 0);

    for (bool keepAlive : {false, true}) {
        std::mutex mutex;
        std::condition_variable go;
        bool started = false;
        std::atomic<int> failures = 0;
        std::vector<std::vector<double>> latencies(kClients);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                {
                    std::unique_lock lock(mutex);
                    go.wait(lock, [&] { return started; });
                }
                failures += PlayOnce(server.Port(), c, keepAlive, latencies[c]);
            });
        auto start = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(mutex);
            started = true;
        }
        go.notify_all();
        for (auto& t : clients) t.join();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        std::vector<double> all;
        for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all.size(), static_cast<size_t>(kClients * 4));
        EXPECT_EQ(failures, 0) << (keepAlive ? "kept connections" : "a connection per request");
        std::cout << GetParam() << (keepAlive ? ", kept connections: " : ", a connection per request: ") << kClients
                  << " clients, " << all.size() << " requests in " << seconds << " s (" << all.size() / seconds
                  << " requests/s); latency median " << all[all.size() / 2] << " ms, 99th "
                  << all[all.size() * 99 / 100] << " ms, worst " << all.back() << " ms\n";
    }
}

// The store name becomes the end of the test name, so one store can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Stores, ServerLoad, ::testing::Values(std::string("sqlite"), std::string("postgres")),
                         [](const auto& info) { return info.param; });
