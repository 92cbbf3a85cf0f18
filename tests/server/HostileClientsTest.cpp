// Attacks a client can send the server, each once taken by it: the same requests
// over plain HTTP and TLS, bodies past the limit, one address holding the server's
// doors, a second server on a taken port.
#include "ServerCommand.h"
#include "support/TestCertificate.h"

#include "support/ClientCrowd.h"
#include "support/RawHttp.h"
#include "support/RawTls.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

using namespace bakery;
using namespace bakery::test;
using namespace std::chrono_literals;

namespace {

const std::string kTime = "GET /scripts/universal/gettime.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

std::uint32_t Loopback(int a, int b, int c) {
    return (127u << 24) | (unsigned(a) << 16) | (unsigned(b) << 8) | unsigned(c);
}

// One server speaking plain HTTP and one speaking TLS, and how to send each raw bytes.
struct Transport {
    const char* name;
    std::function<std::string(int, const std::string&)> exchange;
};

const Transport kTransports[] = {
    {"http", [](int port, const std::string& request) { return RawHttp::Exchange(port, request, 5.0); }},
    {"https", [](int port, const std::string& request) { return RawTls::Exchange(port, request, 5.0); }},
};

class BothTransports : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(certificate.made) << "the openssl command line made no certificate";
        dir.Write("archives/bakery/1/Android/sounds", "sounds");
        const std::string archives = (dir.Path() / "archives").string();
        plain = std::make_unique<ServerProcess>(std::vector<std::string>{"--port", "0", "--archives", archives});
        secure = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--port", "0", "--archives", archives, "--tls-cert", certificate.cert, "--tls-key", certificate.key});
        ASSERT_NE(plain->Port(), 0);
        ASSERT_NE(secure->Port(), 0);
    }
    int PortOf(const Transport& t) const { return std::string(t.name) == "http" ? plain->Port() : secure->Port(); }

    TempDir dir;
    TestCertificate certificate{dir.Path()};
    std::unique_ptr<ServerProcess> plain, secure;
};

} // namespace

TEST_F(BothTransports, LongTargetsAndHeadFloodsAreRefusedAlikeAndTheServerStaysUp) {
    const struct {
        std::string request;
        int status;
    } cases[] = {
        // ~7,500 slashes before the account script once took the TLS server down.
        {"POST /" + std::string(7500, '/') +
             "AccountScripts/login.php HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n",
         414},
        {"GET /" + std::string(8000, 'a') + " HTTP/1.1\r\nHost: a\r\n\r\n", 414},
        {"GET /" + std::string(200000, 'a') + " HTTP/1.1\r\nHost: a\r\n\r\n", 414},
        // 50,000 header lines: under TLS once all accepted, a million took 260 MB.
        {[] {
             std::string head = "GET /scripts/universal/gettime.php HTTP/1.1\r\n";
             for (int i = 0; i < 50000; ++i) head += "X: " + std::to_string(i) + "\r\n";
             return head + "\r\n";
         }(),
         431},
        {"GET /scripts/universal/gettime.php HTTP/1.1\r\n" + std::string(150, 'X') + ": 1\r\n" +
             [] {
                 std::string lines;
                 for (int i = 0; i < 150; ++i) lines += "X-" + std::to_string(i) + ": v\r\n";
                 return lines;
             }() +
             "\r\n",
         431},
    };
    for (const Transport& t : kTransports) {
        for (const auto& c : cases) {
            const std::string answer = t.exchange(PortOf(t), c.request);
            EXPECT_EQ(RawHttp::StatusOf(answer), c.status) << t.name << " " << c.request.substr(0, 60);
        }
        EXPECT_EQ(RawHttp::StatusOf(t.exchange(PortOf(t), kTime)), 200) << t.name << ": the server is still up";
    }
}

TEST_F(BothTransports, ABodyPastTheLimitIsRefusedBeforeItIsSent) {
    for (const Transport& t : kTransports) {
        // The head announces 300 MB and no byte of it follows: the answer cannot wait for it.
        const auto started = std::chrono::steady_clock::now();
        const std::string announced = t.exchange(
            PortOf(t), "POST /scripts/dovetide/leveldata.php HTTP/1.1\r\nHost: a\r\nContent-Type: "
                       "application/x-www-form-urlencoded\r\nContent-Length: 300000000\r\n\r\n");
        EXPECT_EQ(RawHttp::StatusOf(announced), 413) << t.name;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 3.0) << t.name;

        // Chunks carry no length up front: the limit stops them as they come.
        std::string chunked = "POST /scripts/dovetide/leveldata.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: "
                              "chunked\r\n\r\n";
        for (int i = 0; i < 40; ++i) chunked += "400\r\n" + std::string(1024, 'a') + "\r\n";
        chunked += "0\r\n\r\n";
        EXPECT_EQ(RawHttp::StatusOf(t.exchange(PortOf(t), chunked)), 413) << t.name;

        // A form of the game's size still goes through.
        const std::string form = "id=0&level=2&money=1.00&premium=1";
        const std::string fine = t.exchange(PortOf(t),
                                            "POST /scripts/dovetide/leveldata.php HTTP/1.1\r\nHost: a\r\nContent-Type: "
                                            "application/x-www-form-urlencoded\r\nContent-Length: " +
                                                std::to_string(form.size()) + "\r\n\r\n" + form);
        EXPECT_EQ(RawHttp::StatusOf(fine), 200) << t.name << fine;
    }
}

TEST(HostileClients, KeptAliveRequestsAreEachHeldToTheLimits) {
    ServerProcess server({"--port", "0"});
    ASSERT_NE(server.Port(), 0);
    // A first request fine, the second on the same connection over the head limit.
    std::string second = "GET /scripts/universal/gettime.php HTTP/1.1\r\nHost: a\r\n";
    for (int i = 0; i < 200; ++i) second += "X-" + std::to_string(i) + ": v\r\n";
    ClientCrowd crowd;
    crowd.Add({kTime + second + "\r\n"});
    crowd.Run(server.Port(), 5);
    const std::string& both = crowd.Clients()[0].response;
    EXPECT_EQ(RawHttp::StatusOf(both), 200) << both;
    EXPECT_NE(both.find("HTTP/1.1 431"), std::string::npos) << "the kept connection's second request: " << both;
}

// In the SlowClients group, which the suite runs alone: its 2,000 connections are the load.
TEST(SlowClients, TwoThousandSlowClientsLeaveTheTimeAnsweredWithinASecond) {
    ServerProcess server({"--port", "0", "--header-seconds", "3", "--body-seconds", "3", "--peer-connections", "64",
                          "--peer-waiting", "16"});
    ASSERT_NE(server.Port(), 0);
    // 125 addresses of 16 clients: half trickle a head, half a body, a byte at a time.
    ClientCrowd slow;
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t source = Loopback(1, 1 + i / 16 / 250, 1 + (i / 16) % 250);
        std::vector<std::string> pieces;
        if (i % 2 == 0) {
            pieces = {"GET /scripts/universal/gettime.php HTTP/1.1\r\n"};
            for (int k = 0; k < 20; ++k) pieces.push_back("X");
        } else {
            pieces = {"POST /scripts/universal/notifications.php HTTP/1.1\r\nHost: a\r\nContent-Type: "
                      "application/x-www-form-urlencoded\r\nContent-Length: 1000\r\n\r\n"};
            for (int k = 0; k < 20; ++k) pieces.push_back("a");
        }
        slow.Add(pieces, 1000ms, source);
    }
    std::vector<double> times;
    std::thread probe([&] {
        std::this_thread::sleep_for(1500ms);
        for (int i = 0; i < 10; ++i) {
            const auto started = std::chrono::steady_clock::now();
            const std::string answer = RawHttp::ExchangeFrom(Loopback(0, 0, 1), server.Port(), kTime, 5.0);
            times.push_back(RawHttp::StatusOf(answer) == 200
                                ? std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                                : 99.0);
            std::this_thread::sleep_for(100ms);
        }
    });
    const bool allClosed = slow.Run(server.Port(), 10);
    probe.join();

    int timedOut = 0, open = 0;
    for (const auto& c : slow.Clients()) {
        timedOut += RawHttp::StatusOf(c.response) == 408;
        open += !c.closed;
        if (!c.closed && open < 3) std::cerr << "open: " << c.nextPiece << " [" << c.response << "]\n";
    }
    EXPECT_TRUE(allClosed) << "every slow client is cut off at its deadline; open: " << open;
    EXPECT_GT(timedOut, 1900) << "all but a few were answered 408";
    ASSERT_EQ(times.size(), 10u);
    for (double t : times) EXPECT_LT(t, 1.0) << "a time request among 2,000 slow clients";
}

TEST(SlowClients, OneAddressHoldsOnlyItsShareOfTheServer) {
    ServerProcess server({"--port", "0", "--peer-connections", "64", "--peer-waiting", "16"});
    ASSERT_NE(server.Port(), 0);
    // 2,000 connections from one address that never send a byte (4,096 once held
    // every waiting place of the server).
    constexpr int kHogs = 2000;
    ClientCrowd hog;
    for (int i = 0; i < kHogs; ++i) hog.Add({}, 0ms, Loopback(0, 0, 9));
    std::thread hold([&] { hog.Run(server.Port(), 5); });
    std::this_thread::sleep_for(1000ms);
    const std::string other = RawHttp::ExchangeFrom(Loopback(0, 0, 10), server.Port(), kTime, 3.0);
    const std::string same = RawHttp::ExchangeFrom(Loopback(0, 0, 9), server.Port(), kTime, 3.0);
    hold.join();
    EXPECT_EQ(RawHttp::StatusOf(other), 200) << "another address is answered at once";
    EXPECT_EQ(RawHttp::StatusOf(same), 0) << "the hogging address gets no further connection";
    int cut = 0;
    for (const auto& c : hog.Clients()) cut += c.closed;
    EXPECT_GE(cut, kHogs - 16) << "all but its waiting share were closed at once";
}

TEST(HostileClients, ATakenPortIsAnErrorAtStart) {
    ServerProcess first({"--port", "0"});
    ASSERT_NE(first.Port(), 0);
    ServerCommand second = ServerCommand::Run({"--port", std::to_string(first.Port())}, "", 10);
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("cannot listen"), std::string::npos) << second.output;
    EXPECT_EQ(RawHttp::StatusOf(RawHttp::Exchange(first.Port(), kTime)), 200);
}

TEST(HostileClients, PlainHttpBeyondLoopbackIsWarnedOfOnceAtStart) {
    ServerProcess open({"--port", "0", "--host", "0.0.0.0"});
    ASSERT_NE(open.Port(), 0);
    EXPECT_NE(open.NextLine("warning: plain HTTP on 0.0.0.0", 2.0), "");
    EXPECT_EQ(open.NextLine("warning:", 0.3), "") << "once";
    ServerProcess local({"--port", "0"});
    ASSERT_NE(local.Port(), 0);
    EXPECT_EQ(local.NextLine("warning:", 0.3), "") << "loopback is this machine alone";
}

TEST(HostileClients, CostlyRoutesAreRateLimitedPerAddress) {
    ServerProcess server({"--port", "0", "--hash-iterations", "1000", "--write-rate", "0.01", "--write-burst", "10",
                          "--hash-rate", "0.01", "--hash-burst", "4"});
    ASSERT_NE(server.Port(), 0);
    auto post = [&](std::uint32_t source, const std::string& path, const std::string& form) {
        return RawHttp::ExchangeFrom(source, server.Port(),
                                     "POST " + path +
                                         " HTTP/1.1\r\nHost: a\r\nConnection: close\r\nContent-Type: "
                                         "application/x-www-form-urlencoded\r\nContent-Length: " +
                                         std::to_string(form.size()) + "\r\n\r\n" + form);
    };
    const struct {
        const char* path;
        std::string form;
        int burst;
    } routes[] = {
        // New device ids each time once claimed per-device codes without end.
        {"/scripts/redeem/process-code.php", "device_id=x&code=y", 10},
        {"/scripts/dovetide/leveldata.php", "id=0&level=2&money=1.00&premium=1", 10},
        {"//AccountScripts/login.php", "email=a&password=b&device_id=c&product=d", 4},
        {"/account/join/", "email=a%40b.cc&screenname=Baker&password=rolling-pin&csrf=" + std::string(32, 'c'), 4},
    };
    int address = 20;
    for (const auto& route : routes) {
        const std::uint32_t flooder = Loopback(0, 0, address++), other = Loopback(0, 0, address++);
        int refused = 0, answered = 0;
        for (int i = 0; i < route.burst + 5; ++i) {
            const std::string answer = post(flooder, route.path, route.form);
            const int status = RawHttp::StatusOf(answer);
            refused += status == 429;
            answered += status != 429 && status != 0;
            if (status == 429) {
                EXPECT_NE(answer.find("Retry-After: "), std::string::npos) << route.path;
            }
        }
        EXPECT_EQ(answered, route.burst) << route.path << ": the burst is served";
        EXPECT_EQ(refused, 5) << route.path;
        EXPECT_NE(RawHttp::StatusOf(post(other, route.path, route.form)), 429) << route.path << ": another address";
    }
    EXPECT_EQ(RawHttp::StatusOf(RawHttp::ExchangeFrom(Loopback(0, 0, 20), server.Port(), kTime)), 200)
        << "the light routes are not limited";
}

TEST(HostileClients, PasswordHashesInFlightAreBounded) {
    // One hash at a time and two waiting: a crowd of sign-ups from many addresses
    // gets "busy" for the rest instead of a queue of work it cannot do in time.
    ServerProcess server({"--port", "0", "--hash-iterations", "2000000", "--hash-workers", "1", "--queued-jobs", "2"});
    ASSERT_NE(server.Port(), 0);
    ClientCrowd crowd;
    const std::string form = "email=a%40b.cc&screenname=Baker&password=rolling-pin&csrf=" + std::string(32, 'c');
    for (int i = 0; i < 12; ++i)
        crowd.Add({"POST /account/join/ HTTP/1.1\r\nHost: a\r\nConnection: close\r\nCookie: bakery_join=" +
                   std::string(32, 'c') +
                   "\r\nContent-Type: "
                   "application/x-www-form-urlencoded\r\nContent-Length: " +
                   std::to_string(form.size()) + "\r\n\r\n" + form},
                  0ms, Loopback(0, 1, 1 + i));
    crowd.Run(server.Port(), 30);
    int busy = 0;
    for (const auto& c : crowd.Clients()) busy += RawHttp::StatusOf(c.response) == 503;
    EXPECT_GE(busy, 12 - 3 - 2) << "past one hashing and two queued, the rest hear busy";
    EXPECT_LT(busy, 12);
}
