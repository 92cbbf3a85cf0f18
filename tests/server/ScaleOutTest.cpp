// Three servers on one PostgreSQL store, as a maker who outgrew one process runs
// them: a single-use code is won once across all three, racing wrong passwords
// over all three still lock the account, and a server killed mid-load loses no
// write it acknowledged while the others go on.
#include "FormPost.h"
#include "PostgresInstance.h"
#include "ServerCommand.h"

#include "server/ServerCipher.h"
#include "server/ServerStore.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace bakery;
using namespace bakery::test;
using namespace std::chrono_literals;

namespace {

const std::string kRedeemKey = "e8f27a4c19d05b3e6a7c2f81d49b0e53";
const std::string kDefaultKey = "7c1e5f03ab8d4e62b90f1a7d3c5e8b24";

std::string Enc(const std::string& text, const std::string& key) { return *ServerCipher::Encrypt(text, key); }

class ServerLoadOnThreeServers : public ::testing::Test {
protected:
    void SetUp() override {
        PostgresInstance* postgres = PostgresInstance::Shared();
        if (!postgres) GTEST_SKIP() << "PostgreSQL cases skipped: " << PostgresInstance::Problem();
        database = postgres->NewDatabase();
        for (int i = 0; i < 3; ++i) {
            servers.push_back(std::make_unique<ServerProcess>(
                std::vector<std::string>{"--port", "0", "--database", database, "--hash-iterations", "1000"}));
            ASSERT_NE(servers.back()->Port(), 0) << "server " << i;
        }
    }
    void Admin(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.end(), {"--database", database});
        ServerCommand run = args[0] == "code-add" ? ServerCommand::AddCode(args) : ServerCommand::Run(args, input);
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    int Port(std::size_t client) const { return servers[client % servers.size()]->Port(); }

    // Runs body(i) on `count` threads at once, released together.
    static void Race(int count, const std::function<void(int)>& body) {
        std::atomic<bool> go = false;
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i)
            threads.emplace_back([&, i] {
                while (!go) std::this_thread::yield();
                body(i);
            });
        go = true;
        for (auto& thread : threads) thread.join();
    }

    std::string database;
    std::vector<std::unique_ptr<ServerProcess>> servers;
};

std::string Redeem(int port, const std::string& device, const std::string& code) {
    FormAnswer answer = PostForm(port, "/scripts/redeem/process-code.php",
                                 {{"device_id", Enc(device, kRedeemKey)}, {"code", Enc(code, kRedeemKey)}});
    if (answer.status != 200) return "HTTP " + std::to_string(answer.status);
    auto word = ServerCipher::Decrypt(answer.body, kRedeemKey);
    return word ? *word : "undecipherable";
}

std::string LoginStatus(int port, const std::string& email, const std::string& password) {
    FormAnswer answer = PostForm(port, "//AccountScripts/login.php",
                                 {{"email", Enc(email, kDefaultKey)},
                                  {"password", Enc(password, kDefaultKey)},
                                  {"device_id", "DEVICE0000000000"},
                                  {"product", "amber-hollow"}});
    if (answer.status != 200) return "HTTP " + std::to_string(answer.status);
    auto plain = ServerCipher::Decrypt(answer.body, kDefaultKey);
    if (!plain) return "undecipherable";
    auto json = nlohmann::json::parse(*plain, nullptr, false);
    return json.is_object() ? json.value("status", "") : "not JSON";
}

} // namespace

TEST_F(ServerLoadOnThreeServers, FiftyClientsRacingForOneCodeOverThreeServersHaveOneWinner) {
    Admin({"code-add", "ONLY ONE", "ADD_MONEY_10000"});
    std::vector<std::string> words(50);
    Race(50, [&](int i) { words[i] = Redeem(Port(i), "racer-" + std::to_string(i), "ONLY ONE"); });
    int won = 0, used = 0;
    for (const auto& word : words) {
        won += word == "ADD_MONEY_10000";
        used += word == "USED";
    }
    EXPECT_EQ(won, 1);
    EXPECT_EQ(used, 49);
}

TEST_F(ServerLoadOnThreeServers, WrongPasswordsSpreadOverThreeServersLockTheAccount) {
    Admin({"account-add", "rye@example.com", "Rye", "--verified", "--hash-iterations", "1000"}, "sourdough-starter\n");
    std::vector<std::string> answers(24);
    Race(24, [&](int i) { answers[i] = LoginStatus(Port(i), "rye@example.com", "wrong-" + std::to_string(i)); });
    int tried = 0, locked = 0;
    for (const auto& answer : answers) {
        tried += answer == "200";
        locked += answer == "400";
    }
    EXPECT_EQ(tried, 5) << "five failures in a row lock, however they are spread";
    EXPECT_EQ(locked, 19);
    for (std::size_t s = 0; s < servers.size(); ++s)
        EXPECT_EQ(LoginStatus(servers[s]->Port(), "rye@example.com", "sourdough-starter"), "400") << "server " << s;
}

TEST_F(ServerLoadOnThreeServers, AServerKilledUnderLoadLosesNoAcknowledgedWriteAndTheOthersGoOn) {
    Admin({"code-add", "EVERY DEVICE", "ADD_MONEY_100", "--per-device"});
    std::mutex mutex;
    std::vector<std::string> grantedDevices;
    std::vector<std::string> reportedIds;
    std::atomic<bool> stop = false;
    std::atomic<int> afterKill = 0;
    std::atomic<bool> killed = false;
    std::vector<std::thread> players;
    for (int p = 0; p < 12; ++p)
        players.emplace_back([&, p] {
            for (int n = 0; !stop; ++n) {
                const int port = Port(static_cast<std::size_t>(p) + static_cast<std::size_t>(n));
                const std::string device = "player-" + std::to_string(p) + "-" + std::to_string(n);
                if (Redeem(port, device, "EVERY DEVICE") == "ADD_MONEY_100") {
                    std::lock_guard lock(mutex);
                    grantedDevices.push_back(device);
                    if (killed) ++afterKill;
                }
                FormAnswer report = PostForm(port, "/scripts/dovetide/leveldata.php",
                                             {{"id", "0"}, {"level", "3"}, {"money", "12.50"}, {"premium", "0"}});
                if (report.status == 200 && report.body != "0") {
                    std::lock_guard lock(mutex);
                    reportedIds.push_back(report.body);
                }
            }
        });
    std::this_thread::sleep_for(700ms);
    servers[1]->Stop(SIGKILL);
    killed = true;
    std::this_thread::sleep_for(700ms);
    stop = true;
    for (auto& player : players) player.join();

    EXPECT_GT(afterKill, 10) << "the other two servers kept answering";
    ASSERT_FALSE(grantedDevices.empty());
    ASSERT_FALSE(reportedIds.empty());
    auto store = ServerStore::Open("", database);
    ASSERT_TRUE(store.Ok()) << store.Error();
    for (const std::string& device : grantedDevices) {
        auto again = (*store)->Redeem("EVERY DEVICE", device, 0);
        ASSERT_TRUE(again.Ok()) << again.Error();
        EXPECT_EQ(again->kind, ServerStore::Redemption::Used) << device << ": granted, so it must be in the store";
    }
    for (const std::string& id : reportedIds) {
        auto count = (*store)->LevelReportCount(std::stoll(id));
        ASSERT_TRUE(count.Ok()) << count.Error();
        EXPECT_EQ(*count, 1) << "report " << id;
    }
    std::cout << grantedDevices.size() << " redeems and " << reportedIds.size() << " reports acknowledged, "
              << afterKill << " redeems after the kill\n";
}
