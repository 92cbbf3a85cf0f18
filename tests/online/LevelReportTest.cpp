/*
 * Tests the level report from its text and number helpers to a full exchange with a fake server on
 * the local machine. SubmitLevelData posts a form, Network polls for the answer at the start of
 * each frame, and a usable ID ends up in the store to be sent with the next report. The server
 * address is a global setting, so the tests that change it put the old one back.
 */
#include "online/LevelReport.h"

#include <gtest/gtest.h>

#include "catalog/CatalogFixture.h"
#include "core/GameController.h"
#include "core/Money.h"
#include "online/OnlineFixture.h"
#include "platform/storage/Settings.h"

using namespace bakery;
using namespace bakery::test;

namespace {
// The fake server files requests under their exact path, so this has to match the one the game
// posts to.
constexpr const char* kPath = "/scripts/dovetide/leveldata.php";
}

// Cents are added to the dollars even when these are negative: -3 and 25 give -2.75. 16777217 is
// the first whole number a float cannot hold, so going through one would show here.
TEST(LevelReport, MoneyTextComesFromWholeDollarsAndCents) {
    const struct {
        int32_t d, c;
        const char* text;
    } cases[] = {{12, 5, "12.05"}, {0, 0, "0.00"},  {16777217, 1, "16777217.01"},     {-3, 25, "-2.75"},
                 {-1, 0, "-1.00"}, {0, 99, "0.99"}, {2147483647, 99, "2147483647.99"}};
    for (const auto& c : cases) EXPECT_EQ(LevelReport::MoneyText(Money(c.d, c.c)), c.text) << c.d << "/" << c.c;
}

// White space around the number is allowed, anything else beside it is not, and a value too large
// for 32 bits counts as zero. A negative number is still read as such; refusing it as an ID is
// left to the code that handles the answer.
TEST(LevelReport, AnswersThatAreNotAWholeNumberCountAsZero) {
    const struct {
        const char* body;
        int32_t id;
    } cases[] = {{"57", 57}, {" 57\n", 57},      {"", 0},   {"abc", 0}, {"57x", 0},
                 {"-4", -4}, {"99999999999", 0}, {"5 7", 0}};
    for (const auto& c : cases) EXPECT_EQ(LevelReport::ParseId(c.body), c.id) << "[" << c.body << "]";
}

TEST(LevelReport, RoundTripStoresTheGivenIdAndSendsItNextTime) {
    SessionTest t;
    FakeServer server;
    Network net(t.engine);
    const std::string saved = Settings::Current().serverUrl;
    Settings::Current().serverUrl = server.Url();
    t.Build();
    t.engine.Step(0.016f);
    t.controller->playerMoney = Money(12, 5);

    // The steps build on each other: the first ID is stored, the same answer then merely confirms
    // it, and the two bad answers must leave 57 in place.
    const struct {
        const char* answer;
        int32_t storedAfter;
        const char* log;
    } steps[] = {
        {"57", 57, "Level report submitted and gave you ID [ 57 ]"},
        {"57", 57, "Level report successful! [ 57 ]"},
        {"nonsense", 57, "Level report failed [ nonsense ]"},
        {"-9", 57, "Level report failed [ -9 ]"},
    };
    for (const auto& s : steps) {
        server.Answer(kPath, s.answer);
        t.controller->SubmitLevelData();
        // The answer arrives on real network time, so the store is read only after the request has
        // finished and its completion has had frames to run.
        EXPECT_TRUE(Network::Settle(t.engine, net.http));
        EXPECT_EQ(t.store->GetInt("PlayerLevelDataUserID"), s.storedAfter) << s.answer;
        EXPECT_TRUE(Log::Contains(s.log)) << s.log;
    }
    const std::vector<std::string> bodies = server.Bodies(kPath);
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0], "id=0&level=1&money=12.05&premium=1");
    EXPECT_EQ(bodies[1], "id=57&level=1&money=12.05&premium=1");
    Settings::Current().serverUrl = saved;
}

TEST(LevelReport, SwitchedOffALevelUpSendsNothing) {
    // The test holds only while the switch is off, so turning it on stops the build here as a
    // reminder.
    static_assert(!GameController::SEND_LEVEL_DATA_TO_SERVER);
    SessionTest t;
    FakeServer server;
    Network net(t.engine);
    const std::string saved = Settings::Current().serverUrl;
    Settings::Current().serverUrl = server.Url();
    t.Build();
    t.engine.Step(0.016f);
    t.controller->playerLevel.AddXP(Level::xpCap(2) * 3);
    EXPECT_TRUE(Network::Settle(t.engine, net.http));
    // The server records a request before it looks for an answer, so a report would show up here
    // even though none was prepared.
    EXPECT_TRUE(server.Bodies(kPath).empty());
    Settings::Current().serverUrl = saved;
}
