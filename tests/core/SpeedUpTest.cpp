/*
 * Plays the TV's speed-up offer through the real kitchen: which of the TV's signs is shown, the
 * popups that lead to a boost, and what the boost does to running and saved ovens. SpeedUpSession
 * wires the placed TV to GameController and installs the house video as the advertising service. A
 * test writes its batches and watch count to the store first, then calls Start, which loads them,
 * and runs the engine in fixed steps. Results are read back from the TV, the popup, the ovens and
 * the store.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/GameController.h"
#include "core/TextFormat.h"
#include "core/PopupManager.h"
#include "kitchen/KitchenFixture.h"
#include "platform/ads/HouseVideoPlayer.h"
#include "platform/ads/HouseVideoService.h"
#include "platform/net/Reachability.h"

using namespace bakery;
using namespace bakery::test;

namespace {

constexpr float kStep = 1.0f / 60;

// The kitchen session with the shipped TV wired to the controller and the house
// video as the advertising service.
struct SpeedUpSession : KitchenSession {
    // Empty until Start, since the options differ from test to test. AdvertisingService is given a
    // pointer into this member, so it has to outlive that registration.
    std::optional<HouseVideoService> ads;
    GameObject* tv = nullptr;
    GameObject* panel = nullptr;

    void Start(HouseVideoOptions options = {}, int ovens = 2) {
        ads.emplace(options);
        AdvertisingService::SetCurrent(&*ads);
        Begin(ovens, ovens);
        // The main scene wires the TV to its controller; here the test does.
        tv = Place("KitchenTV", R"({
          ".": {"components": {"Button": {"onClick": [
            {"target": "/Main/GameController", "component": "GameController", "method": "TouchTV"}]}}},
          "SpeedUp": {"components": {"Button": {"onClick": [
            {"target": "/Main/GameController", "component": "GameController", "method": "TriggerSpeedUpOvens"}]}}}})");
        // Under the kitchen the TV counts as shown only while the kitchen is, because Shown asks
        // for ActiveInHierarchy.
        tv->SetParent(kitchen);
        controller->objSpeedUpOvensButton = tv->Find("SpeedUp");
        controller->objTV_NoInternet = tv->Find("NoInternet");
        controller->objTV_NoAds = tv->Find("NoAds");
        // Starts inactive, so finding it active later proves that the pause switched it on.
        controller->objPaused = scene.CreateObject("Paused");
        controller->objPaused.Get()->SetActive(false);
        panel = popups->Find("Panel");
    }
    // This body runs before the members are destroyed: the scene is reset while the video service
    // still exists, and the global pointer is cleared before `ads` goes away.
    ~SpeedUpSession() {
        engine.ResetScene("");
        AdvertisingService::SetCurrent(nullptr);
    }
    // A batch saved in oven `id` with `left` seconds, restored by the session's load.
    void Saved(int id, const std::string& hash, int left) {
        // Oven ids count from 1 but `ovens` from 0, so a batch saved under id 1 is read back as
        // ovens[0]. Call this before Start, or the load has already passed.
        store->SetString(OvenItemKey(id), hash);
        store->SetInt(OvenTimeKey(id), left);
    }
    bool Shown(const char* path) const { return tv->Find(path)->ActiveInHierarchy(); }
    std::string Title() const { return LabelAt(panel, "TitleBar/Label")->GetText(); }
    std::string Text() const { return LabelAt(panel, "Text")->GetText(); }
    std::string Right() const { return LabelAt(panel, "ButtonR/Label")->GetText(); }
    bool PopupOn() const { return panel->ActiveInHierarchy(); }
    // Presses a button of the popup on screen and lets it close.
    void Press(const char* side) {
        // The entry animation gets 0.4 seconds to settle before the click, and closing gets 0.3
        // after it.
        engine.RunFor(0.4, kStep);
        ButtonAt(panel, side)->Click();
        engine.RunFor(0.3, kStep);
    }
    // Looked up by name on each call, so it gives null before a video starts and again once it is
    // gone.
    GameObject* Clip() const { return scene.Find("HouseVideo"); }
};

} // namespace

TEST(SpeedUp, TheOfferFollowsTheOvensTheFreeBoostTheVideoAndTheNetwork) {
    // Zero cannot mark an empty oven, since it is a real state here: a batch that is ready.
    constexpr int kEmpty = -1;
    const struct {
        const char* name;
        int left; // the one batch's seconds left, kEmpty without one
        int watched;
        bool ready;
        bool online;
        // No row expects more than one of these; all three stay off when no oven would gain from a
        // boost.
        bool button, noInternet, noAds;
    } cases[] = {
        {"nothing baking, first boost", kEmpty, 0, true, true, false, false, false},
        {"nothing baking, nothing ready, offline", kEmpty, 1, false, false, false, false, false},
        {"first boost needs no video", 300, 0, false, false, true, false, false},
        {"a video is ready", 300, 1, true, false, true, false, false},
        {"no video and no network", 300, 1, false, false, false, true, false},
        {"no video although online", 300, 1, false, true, false, false, true},
        // A boost would change nothing: no offer, and nothing to excuse either.
        {"the one batch is ready", 0, 0, true, true, false, false, false},
        {"the one batch is down to its last seconds", 4, 1, true, true, false, false, false},
        {"ready, no video", 0, 1, false, true, false, false, false},
    };
    for (const auto& c : cases) {
        SpeedUpSession t;
        t.store->SetInt("PlayerNumberOfAdsWatched", c.watched);
        if (c.left != kEmpty) t.Saved(1, "cookies", c.left);
        Reachability::Force(c.online);
        t.Start({.ready = c.ready});
        // Long enough for one baking second to pass: the batch saved with 4 seconds is down to
        // about 3 when the signs are read, below what a boost would set.
        t.engine.RunFor(1.1, kStep);
        EXPECT_EQ(t.Shown("SpeedUp"), c.button) << c.name;
        EXPECT_EQ(t.Shown("NoInternet"), c.noInternet) << c.name;
        EXPECT_EQ(t.Shown("NoAds"), c.noAds) << c.name;
    }
}

TEST(SpeedUp, TheFreeFirstBoostReadsThreePopupsThenCutsBakingOvensToFourSecondsAndSavesAtOnce) {
    SpeedUpSession t;
    t.Saved(1, "cookies", 300);
    t.Saved(2, "brownies", 7);
    t.Start();
    t.engine.RunFor(1.1, kStep);
    ASSERT_TRUE(t.Shown("SpeedUp"));

    t.controller->TouchTV();
    ASSERT_TRUE(t.PopupOn());
    const struct {
        const char* title;
        const char* text;
        const char* button;
    } pages[] = {
        {"1 of 3", "\nWatching a quick advertisement will speed up all of your actively baking ovens.\n", "NEXT"},
        {"2 of 3",
         "\nWe are a small 2 person indie team and would really appreciate the support from engaging in ads.\n",
         "NEXT"},
        {"3 of 3", "\nAs a thank you, this first boost is without advertisement.\n", "I UNDERSTAND"},
    };
    for (const auto& page : pages) {
        EXPECT_EQ(t.Title(), page.title);
        EXPECT_EQ(t.Text(), page.text);
        EXPECT_EQ(t.Right(), page.button);
        EXPECT_FALSE(t.panel->Find("ButtonL")->ActiveSelf()) << page.title;
        // Taken before the 0.4, 0.3 and 0.6 second runs below. Together they last 1.3 seconds, so
        // at least one baking tick falls between this reading and the comparison.
        const int before = t.ovens[0]->TimeRemaining();
        t.engine.RunFor(0.4, kStep);
        // By the third page about 4.1 seconds have run (1.1, twice 1.3, then 0.4), so the brownies
        // saved with 7 have about 3 left. Setting them to 4 would lengthen their baking.
        const int shortOne = t.ovens[1]->TimeRemaining();
        ButtonAt(t.panel, "ButtonR")->Click();
        // The last click gives the reward within the call. No frame runs before these checks, so
        // the time is exactly 4, and no further page follows to wait for.
        if (std::string(page.title) == "3 of 3") {
            EXPECT_EQ(t.ovens[0]->TimeRemaining(), 4);
            ASSERT_LT(shortOne, 5);
            EXPECT_EQ(t.ovens[1]->TimeRemaining(), shortOne) << "an oven with less than five seconds keeps its time";
            break;
        }
        t.engine.RunFor(0.3, kStep);
        // The two checks lie 0.3 and 0.9 seconds after the click, on either side of the 0.8 second
        // wait.
        EXPECT_FALSE(t.PopupOn()) << "the next page waits 0.8 seconds";
        t.engine.RunFor(0.6, kStep);
        ASSERT_TRUE(t.PopupOn()) << page.title;
        EXPECT_LT(t.ovens[0]->TimeRemaining(), before) << "reading takes baking time; no reward yet";
    }
    // The free boost counts as a watched advertisement, and a count above 0 is what ends the free
    // offer.
    EXPECT_EQ(t.store->GetInt("PlayerNumberOfAdsWatched"), 1);
    EXPECT_EQ(t.store->GetInt(OvenTimeKey(1)), 4);
    EXPECT_FALSE(t.store->HasPendingChanges()) << "written to disk before the next frame";
    EXPECT_EQ(t.controller->numberOfAdsWatched, 0) << "refreshed only by the next trigger";
    EXPECT_FALSE(GameController::isPaused);

    // The kitchen reloads its ovens from the save whenever it is shown.
    t.kitchen->SetActive(false);
    // Had the boost changed only the running oven, this reload would bring back the longer time.
    t.kitchen->SetActive(true);
    EXPECT_LE(t.ovens[0]->TimeRemaining(), 4);
}

TEST(SpeedUp, AVideoPausesTheGameAndOnlyAFinishedOneRewards) {
    enum class End { Watch, Skip, Fail };
    const struct {
        const char* name;
        End end;
        HouseVideoOptions options;
        // Compared only in the watched case; the other two just require more than 290 seconds to
        // remain.
        int left;
        int watched;
        const char* warning;
    } cases[] = {
        {"watched", End::Watch, {.seconds = 5}, 4, 2, nullptr},
        {"skipped", End::Skip, {.seconds = 5}, 300, 1, "The player skipped the video - DO NOT REWARD!"},
        {"failed", End::Fail, {.fails = true}, 300, 1, "The ad did not finish due to an error."},
    };
    for (const auto& c : cases) {
        SpeedUpSession t;
        // With one already counted the free boost is spent, so the trigger asks about a video
        // instead of showing the three pages.
        t.store->SetInt("PlayerNumberOfAdsWatched", 1);
        t.Saved(1, "cookies", 301);
        t.Start(c.options);
        // One tick takes 301 to 300. Press adds 0.7 seconds, making 1.75 in all, so the second
        // tick is not yet due when the video is up. The 2 seconds run after that would show in the
        // oven's time if the pause did not hold.
        t.engine.RunFor(1.05, kStep);
        ASSERT_EQ(t.ovens[0]->TimeRemaining(), 300) << c.name;
        t.controller->TriggerSpeedUpOvens();
        EXPECT_EQ(t.Title(), "Watch Advertisement?") << c.name;
        EXPECT_EQ(t.Text(), "\nWatching will speed up all\nactively baking ovens.\n\nContinue?") << c.name;
        t.Press("ButtonR");
        if (c.end != End::Fail) {
            ASSERT_NE(t.Clip(), nullptr) << c.name;
            EXPECT_TRUE(GameController::isPaused) << c.name;
            EXPECT_TRUE(t.controller->objPaused.Get()->ActiveSelf()) << c.name;
            t.engine.RunFor(2, kStep);
            EXPECT_EQ(t.ovens[0]->TimeRemaining(), 300) << c.name << ": no baking while the video plays";
        }
        if (c.end == End::Skip) t.Clip()->Find("Skip")->GetComponent<Button>()->Click();
        // With the 2 seconds before it this outlasts the 5 second video. After a skip it costs the
        // batch about 4 seconds, which is why the check below allows anything above 290 and not
        // exactly 300.
        t.engine.RunFor(4, kStep);
        EXPECT_EQ(t.Clip(), nullptr) << c.name;
        EXPECT_FALSE(GameController::isPaused) << c.name;
        // The paused object is given one more frame after the flag has cleared before it is
        // checked.
        t.engine.Step(kStep);
        EXPECT_FALSE(t.controller->objPaused.Get()->ActiveSelf()) << c.name;
        EXPECT_EQ(t.store->GetInt("PlayerNumberOfAdsWatched"), c.watched) << c.name;
        if (c.warning) {
            EXPECT_TRUE(Log::Contains(c.warning, LogLevel::Warning)) << c.name;
        }
        // Watched: four seconds, then the ticks since the video ended count down from there.
        if (c.end == End::Watch) {
            EXPECT_LE(t.ovens[0]->TimeRemaining(), c.left) << c.name;
        } else {
            EXPECT_GT(t.ovens[0]->TimeRemaining(), 290) << c.name;
        }
    }
}

// Three separate refusals. The sessions all live until the test ends, and each Start makes its own
// service the current one, so a session is finished with before the next starts.
TEST(SpeedUp, NothingHappensWithoutOvensAVisibleButtonOrAReadyVideo) {
    SpeedUpSession noOvens;
    noOvens.Start({}, 0);
    noOvens.controller->TriggerSpeedUpOvens();
    EXPECT_TRUE(Log::Contains("No ovens found?", LogLevel::Warning));
    EXPECT_FALSE(noOvens.PopupOn());

    SpeedUpSession hidden;
    hidden.Start();
    hidden.engine.RunFor(1.1, kStep);
    ASSERT_FALSE(hidden.Shown("SpeedUp")) << "nothing bakes";
    // TouchTV goes by the button's visibility, so a touch on the TV opens nothing while no boost
    // is offered.
    hidden.controller->TouchTV();
    EXPECT_FALSE(hidden.PopupOn());

    SpeedUpSession notReady;
    notReady.store->SetInt("PlayerNumberOfAdsWatched", 3);
    notReady.Saved(1, "cookies", 300);
    notReady.Start({.ready = false});
    notReady.controller->TriggerSpeedUpOvens();
    EXPECT_FALSE(notReady.PopupOn()) << "no question without a video to show";
    // Called directly, as if the question had been answered: the confirmation checks for a ready
    // video itself and does not rely on the trigger having done so.
    notReady.controller->ConfirmWatchAd();
    EXPECT_TRUE(Log::Contains("Advertisement wasn't ready!", LogLevel::Warning));
    EXPECT_FALSE(GameController::isPaused);
}

// Calls the oven without the TV or a popup and runs no frame afterwards, so both the save and the
// bubble's text must be updated by SpeedUpOven itself.
TEST(Oven, ASpeedUpIsSavedWithTheOven) {
    KitchenSession t;
    t.Begin(1, 1);
    Oven* oven = t.Baking("cookies");
    oven->SpeedUpOven();
    EXPECT_EQ(t.store->GetInt(OvenTimeKey(1)), 4);
    EXPECT_EQ(t.Bubble(0)->GetText(), secondsToTimeString(4));
}
