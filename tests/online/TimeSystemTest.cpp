/*
 * Exercises the clock component: conversions between seconds, save strings and dates, the tick
 * once a second, the catch-up after an absence, and the request for server time. Clock puts the
 * component in a scene that polls an HTTP client at the start of each frame, so an answer arrives
 * only while frames are stepped, which RunUntilAnswered does. A request sets serverTalkInProgress;
 * an answer, an error or hiding the object clears it, and until then further requests are ignored.
 * Results come back through OnServerTimeResponse and are recorded in Clock.
 */
#include "online/TimeSystem.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "platform/content/ArchiveLoader.h"
#include "support/GlobalStateGuard.h"
#include "support/ServerProcess.h"

using namespace bakery;
using namespace std::chrono_literals;

namespace {

// A clock in a scene whose frames poll a real HTTP client.
struct Clock {
    bakery::test::GlobalStateGuard guard; // first: made before and gone after everything below
    Engine engine;
    Scene& scene = engine.ResetScene("Main");
    HttpClient http;
    PreferenceStore store{""};
    TimeSystem* time = nullptr;
    int answers = 0;
    bool lastError = false;
    TimeSystem::DateTime lastTime{};
    ScopedConnection listening;

    explicit Clock(const std::string& url) {
        Log::Clear();
        Log::SetEcho(false);
        // Store and client become current before the component is created, and the destructor
        // clears both pointers because the objects die with this struct.
        PreferenceStore::SetCurrent(&store);
        HttpClient::SetCurrent(&http);
        ArchiveLoader::SetCurrent(nullptr);
        engine.AddFrameStartHook([this] { http.Poll(); });
        scene.BeginBatch();
        time = scene.CreateObject("Time")->AddComponent<TimeSystem>();
        time->URL_SERVER_TIME = url;
        scene.EndBatch();
        // Answers are counted as well as kept, so a test can tell one answer from two equal ones.
        listening = time->OnServerTimeResponse.Add([this](bool error, TimeSystem::DateTime t) {
            ++answers;
            lastError = error;
            lastTime = t;
        });
    }
    ~Clock() {
        // The listener captures this and goes first; the scene follows while client and store are
        // still current, in case its components use them on the way out.
        listening.Disconnect();
        engine.ResetScene("");
        HttpClient::SetCurrent(nullptr);
        ArchiveLoader::SetCurrent(nullptr);
        PreferenceStore::SetCurrent(nullptr);
        Log::SetEcho(true);
    }
    bool RunUntilAnswered(int wanted, double seconds = 10) {
        // The limit is measured in real time, not game time, because the answer crosses a real
        // socket. If none comes, the loop gives up and returns false.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (answers < wanted && std::chrono::steady_clock::now() < end) {
            http.WaitForNetwork(0.01);
            engine.Step(1.0f / 60);
        }
        return answers >= wanted;
    }
};

// Answers the time path with whatever body a test sets.
struct OddTimeServer {
    httplib::Server server;
    // No lock guards this text, which the server thread reads, so set it before sending a request
    // and not while one is open.
    std::string body;
    int port = 0;
    std::thread thread;
    OddTimeServer() {
        server.Get(TimeSystem::SERVER_TIME_PATH,
                   [this](const httplib::Request&, httplib::Response& r) { r.set_content(body, "text/plain"); });
        // Binding apart from listening makes the port known before the thread starts, so Url is
        // valid once the constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it needs its own thread; the
        // loop below holds the constructor until the server is running.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~OddTimeServer() {
        // stop makes listen_after_bind return; without it join would wait forever.
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + TimeSystem::SERVER_TIME_PATH; }
};

int64_t UnixSeconds(TimeSystem::DateTime t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

} // namespace

TEST(TimeSystem, SecondsToTimeStringEndsEveryPartWithASpace) {
    // Parts that are zero are left out, and one takes the singular. 90061 is 86400 + 3600 + 61,
    // and the text stops after the hour, dropping the last 61 seconds.
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {
        {0, ""},
        {-3, ""},
        {1, "1 sec "},
        {59, "59 secs "},
        {60, "1 min "},
        {75, "1 min 15 secs "},
        {3600, "1 hr "},
        {3725, "1 hr 2 mins 5 secs "},
        {7200, "2 hrs "},
        {86399, "23 hrs 59 mins 59 secs "},
        {86400, "1 day "},
        {90061, "1 day 1 hr "},
        {172800, "2 days "},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeSystem::secondsToTimeString(c.seconds), c.text) << c.seconds;
}

TEST(TimeSystem, SaveStringsCarryTicksAndTheUtcKindBothWays) {
    const TimeSystem::DateTime epoch = TimeSystem::UnixTimeStampToDateTime(0, true);
    // The number is the count of 100 ns ticks from year 1 to 1970, and bit 62 marks the time as
    // UTC, as in .NET's binary form of DateTime.
    EXPECT_EQ(TimeSystem::DateTimeToBinarySaveString(epoch), std::to_string(621355968000000000LL | (1LL << 62)));
    // With false the stamp is in milliseconds, with true in seconds. The 123 at the end shows that
    // fractions of a second survive the round trip.
    const TimeSystem::DateTime t = TimeSystem::UnixTimeStampToDateTime(1'700'000'000'123, false);
    EXPECT_EQ(TimeSystem::BinarySaveStringToDateTime(TimeSystem::DateTimeToBinarySaveString(t)), t);
    EXPECT_EQ(UnixSeconds(TimeSystem::UnixTimeStampToDateTime(4'102'444'800, true)), 4'102'444'800)
        << "past 2038 in 64 bits";

    Log::Clear();
    // Read before the conversions, so a result that falls back to the present can only be equal or
    // later.
    const auto before = TimeSystem::Now();
    const auto fromEmpty = TimeSystem::BinarySaveStringToDateTime("");
    EXPECT_TRUE(Log::Contains("Empty DateTime string! May not be returning the correct DateTime!", LogLevel::Warning));
    EXPECT_GE(fromEmpty, before);
    // A parser that stopped at the first letter would take this as 12 ticks; the whole string has
    // to be a number.
    const auto fromJunk = TimeSystem::BinarySaveStringToDateTime("12ab");
    EXPECT_GE(fromJunk, before) << "a damaged stamp reads as now, not as year 1";
}

TEST(TimeSystem, TicksOncePerLongFrameAndCountsDaysAndCatchUp) {
    Clock c("http://127.0.0.1:1/none");
    int ticks = 0;
    ScopedConnection counted = c.time->OnSecondTick.Add([&] { ++ticks; });
    // A frame of 2.5 seconds gives one tick, not two, and the timer restarts at 0 and not at 1.5,
    // so the 0.9 seconds after it are not enough for another.
    c.engine.Step(2.5f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(c.time->secondTimer, 0) << "the surplus is dropped";
    c.engine.Step(0.9f);
    EXPECT_EQ(ticks, 1);

    const auto now = c.time->currentDate;
    // Days are cut toward zero: 47 hours back give 1, and 30 hours ahead give -1, where rounding
    // down would give -2.
    EXPECT_EQ(c.time->DaysSince(now - std::chrono::hours(47)), 1);
    EXPECT_EQ(c.time->DaysSince(now + std::chrono::hours(30)), -1);
    EXPECT_DOUBLE_EQ(c.time->SecondsSince(now - std::chrono::seconds(90)), 90.0);

    // Stays at -1 as long as no event is raised, which is how a missing stamp is told apart from a
    // catch-up of 0 seconds.
    int caughtUp = -1;
    ScopedConnection catchUp = c.time->OnCatchUp.Add([&](int32_t s) { caughtUp = s; });
    c.time->LoadCatchUp("NoSuchStamp");
    EXPECT_TRUE(Log::Contains("Unable to load time data to catch up.", LogLevel::Error));
    EXPECT_EQ(caughtUp, -1);
    // now was read from currentDate and no frame runs before the stamp is loaded, so the span is
    // exactly 125 seconds.
    c.time->SaveTime("Stamp", now - std::chrono::seconds(125));
    c.time->LoadCatchUp("Stamp");
    EXPECT_EQ(caughtUp, 125);
    EXPECT_TRUE(Log::Contains("Catch Up: 125 second(s)"));
}

TEST(TimeSystem, AsksTheMakersTimeServiceOnceAtATime) {
    bakery::test::ServerProcess server({"--port", "0"});
    ASSERT_NE(server.Port(), 0);
    Clock c(server.BaseUrl() + TimeSystem::SERVER_TIME_PATH);
    c.time->RequestServerTime();
    c.time->RequestServerTime(); // ignored while the first runs
    EXPECT_TRUE(Log::Contains("Requesting Time from Server..."));
    ASSERT_TRUE(c.RunUntilAnswered(1));
    // The extra frames give a second answer the chance to turn up, so a count of 1 shows that the
    // second call sent nothing.
    c.engine.RunFor(0.5);
    EXPECT_EQ(c.answers, 1);
    EXPECT_FALSE(c.lastError);
    EXPECT_NEAR(double(UnixSeconds(c.lastTime)), double(UnixSeconds(TimeSystem::Now())), 5.0);
    EXPECT_EQ(c.time->lastServerDate, c.lastTime);
    EXPECT_FALSE(c.time->serverTalkInProgress);
}

TEST(TimeSystem, AnAnswerThatIsNotANumberIsAnErrorAndTimeCanBeAskedAgain) {
    OddTimeServer odd;
    Clock c(odd.Url());
    // Digits followed by a letter are refused as a whole, while a line break after the number is
    // accepted.
    const struct {
        const char* body;
        bool error;
        int64_t seconds;
    } cases[] = {{"soon", true, 0}, {"", true, 0}, {"17x", true, 0}, {"4102444800\n", false, 4102444800}};
    // Goes up with each case because answers is not reset. The flag must be clear after an error
    // too, or the next case's request would be ignored.
    int wanted = 0;
    for (const auto& k : cases) {
        odd.body = k.body;
        c.time->RequestServerTime();
        ASSERT_TRUE(c.RunUntilAnswered(++wanted)) << k.body;
        EXPECT_EQ(c.lastError, k.error) << k.body;
        EXPECT_FALSE(c.time->serverTalkInProgress) << k.body;
        if (!k.error) {
            EXPECT_EQ(UnixSeconds(c.lastTime), k.seconds);
        }
    }
}

TEST(TimeSystem, ATransportFailureAnswersWithTheLastServerTime) {
    Clock c("http://127.0.0.1:1/scripts/universal/gettime.php");
    c.time->RequestServerTime();
    ASSERT_TRUE(c.RunUntilAnswered(1));
    EXPECT_TRUE(c.lastError);
    // No server time has been received yet, so the last one is still MinValue; a listener has to
    // look at the error flag before it uses the time.
    EXPECT_EQ(c.lastTime, TimeSystem::MinValue());
    EXPECT_TRUE(Log::Contains("Error Response: "));
    EXPECT_FALSE(c.time->serverTalkInProgress);
}

TEST(TimeSystem, HidingTheClockMidRequestLetsTheNextRequestGo) {
    OddTimeServer odd;
    odd.body = "1700000000";
    Clock c(odd.Url());
    c.time->RequestServerTime();
    // Hiding the object gives up the open request. If the flag stayed set, the request made after
    // showing it again would be ignored as a second one.
    c.time->GetGameObject()->SetActive(false);
    EXPECT_FALSE(c.time->serverTalkInProgress);
    c.time->GetGameObject()->SetActive(true);
    c.time->RequestServerTime();
    ASSERT_TRUE(c.RunUntilAnswered(1));
    EXPECT_EQ(UnixSeconds(c.lastTime), 1700000000);
}
