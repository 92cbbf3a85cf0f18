/*
 * Plays the survey in a full game scene: reaching level 21 arms a countdown, its end probes the
 * connection, and a reachable server brings up a question whose answers lead to a second popup and
 * perhaps a browser page. Progress is kept in the store as SurveyStatus, which is 1 while the
 * question is still to be asked and 2 once it has been. SurveySession sets the server address,
 * store and popup manager before it creates the survey component, so a test can begin with the
 * status an earlier run would have left.
 */
#include "online/SurveyController.h"

#include <gtest/gtest.h>

#include "core/GameContentFixture.h"
#include "core/PopupManager.h"
#include "online/OnlineFixture.h"
#include "platform/storage/Settings.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Browser.h"

using namespace bakery;
using namespace bakery::test;

namespace {

struct SurveySession : ContentSession {
    FakeServer server;
    // Settings are shared by the whole process, so the address is copied here, before the
    // constructor body overwrites it, and the destructor puts it back.
    std::string savedUrl = Settings::Current().serverUrl;
    Network net{engine};
    PopupManager* popups = nullptr;
    SurveyController* survey = nullptr;

    explicit SurveySession(bool online = true, int status = -1) {
        Settings::Current().serverUrl = online ? server.Url() : "http://127.0.0.1:1";
        server.Answer("/scripts/universal/gettime.php", "1700000000");
        // A negative status leaves the key unset, as on a first run; 0 and up is written before
        // the survey component exists, so its start finds the value.
        if (status >= 0) store->SetInt("SurveyStatus", status);
        Browser::ClearOpened();
        popups = Place("PopupManager")->GetComponent<PopupManager>();
        Build();
        survey = scene.CreateObject("Survey")->AddComponent<SurveyController>();
        engine.Step(0.016f);
    }
    ~SurveySession() { Settings::Current().serverUrl = savedUrl; }

    bool Shown() const { return popups->objPopup->ActiveSelf(); }
    std::string Text() const { return Shown() ? popups->popupText->GetText() : "(none)"; }
    void ReachLevel21() {
        // The level is set directly, but the last step goes through AddXP with the cap of level
        // 21, because the level-up is what arms the survey.
        controller->playerLevel.level = 20;
        controller->playerLevel.AddXP(Level::xpCap(21));
    }
    // Game time, then the probe's round trip.
    void Run(double seconds) {
        engine.RunFor(seconds);
        // Checked on every run, so that a later "nothing is shown" cannot just mean that an answer
        // was still on its way.
        EXPECT_TRUE(Network::Settle(engine, net.http));
    }
    void Press(bool right) {
        engine.RunFor(0.4);
        right ? popups->buttonEventR() : popups->buttonEventL();
        engine.RunFor(1.0);
    }
};

const char* kQuestion = "\n\nAre you enjoying this game?\n\n";

} // namespace

TEST(SurveyController, AsksOnceAMinuteAfterLevel21WhenOnline) {
    SurveySession t;
    t.ReachLevel21();
    EXPECT_TRUE(t.survey->triggered);
    EXPECT_EQ(t.store->GetInt("SurveyStatus"), 1);
    // 59 seconds fall short of the one minute delay and 60.5 are past it, which pins the delay
    // without depending on an exact frame.
    t.Run(59.0);
    EXPECT_FALSE(t.Shown());
    t.Run(1.5);
    EXPECT_EQ(t.Text(), kQuestion);
    EXPECT_EQ(t.store->GetInt("SurveyStatus"), 2);
    EXPECT_FALSE(t.survey->EnableTrigger(60)) << "asked once";
}

TEST(SurveyController, OfflineAsksNothingAndTriesAgainAtTheNextStart) {
    {
        // This session ends before the next begins, as both change the shared server address and
        // put back what they found.
        SurveySession t(false);
        t.ReachLevel21();
        t.Run(61);
        EXPECT_FALSE(t.Shown());
        EXPECT_TRUE(Log::Contains("No internet connection!"));
        EXPECT_EQ(t.store->GetInt("SurveyStatus"), 1);
    }
    // Passing 1 continues from the status the offline run left. A restart waits 120 seconds
    // instead of 60, so 119 is too early and 120.5 late enough.
    SurveySession next(true, 1);
    EXPECT_TRUE(Log::Contains("Triggering survey in 120 seconds..."));
    next.Run(119);
    EXPECT_FALSE(next.Shown());
    next.Run(1.5);
    EXPECT_EQ(next.Text(), kQuestion);
}

TEST(SurveyController, TheCountdownWaitsWhileAPopupIsUp) {
    SurveySession t(true, 1);
    t.popups->Display({PopupManager::ButtonThemes::None,
                       PopupManager::ButtonThemes::Normal,
                       "",
                       "OK",
                       {},
                       {},
                       "",
                       "something else",
                       ""});
    // 200 seconds are well past the countdown, yet the survey stays armed and leaves the other
    // popup alone.
    t.Run(200);
    EXPECT_EQ(t.Text(), "something else");
    EXPECT_TRUE(t.survey->triggered);
    t.Press(true);
    t.Run(121);
    EXPECT_EQ(t.Text(), kQuestion);
}

TEST(SurveyController, AnswersLeadWhereTheyShould) {
    enum class Opens { Nothing, Rating, Support };
    // The two flags say which button is pressed in each popup, true for the right one. Only LATER
    // takes the status from 2 back to 1, and a start with 1 asks again.
    const struct {
        bool first, second;
        int status;
        Opens opens;
    } cases[] = {
        {true, true, 2, Opens::Rating},    // YES, SURE
        {true, false, 1, Opens::Nothing},  // YES, LATER
        {false, true, 2, Opens::Support},  // NO, YES
        {false, false, 2, Opens::Nothing}, // NO, NO
    };
    for (const auto& c : cases) {
        SurveySession t(true, 1);
        t.Run(121);
        ASSERT_EQ(t.Text(), kQuestion);
        t.Press(c.first);
        EXPECT_EQ(t.Text(), c.first ? "Would you mind giving us a 5-Star review?\n\nIt would really really help us "
                                      "out,\nthank you very much!"
                                    : "\nDo you have a moment to tell us what would make it better?\n");
        t.Press(c.second);
        EXPECT_EQ(t.store->GetInt("SurveyStatus"), c.status);
        // Stays empty in the Nothing cases, so a page opened there by mistake fails the comparison
        // too.
        std::vector<std::string> expected;
        if (c.opens == Opens::Rating) expected = {"market://details?id=" + AppInfo::Identifier()};
        if (c.opens == Opens::Support) expected = {t.server.Url() + "/support"};
        EXPECT_EQ(Browser::Opened(), expected) << c.first << c.second;
    }
}

TEST(SurveyController, ReachingLevel21AgainArmsOnlyBeforeTheQuestion) {
    const struct {
        int status;
        bool arms;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        SurveySession t(true, c.status);
        // A start with status 1 has already armed the survey, so the flag is cleared to show that
        // the level-up itself sets it.
        t.survey->triggered = false;
        t.ReachLevel21();
        EXPECT_EQ(t.survey->triggered, c.arms) << c.status;
    }
    SurveySession t;
    // This session has no stored status, so the refusal comes from the platform and not from a
    // question already asked.
    t.survey->supportedPlatform = false;
    EXPECT_FALSE(t.survey->EnableTrigger(60));
    EXPECT_TRUE(Log::Contains("Survey system unsupported on this platform.", LogLevel::Warning));
}
