/*
 * Runs whole frames of a kitchen session to check what the controller's per-frame work does while
 * paused, through a rush hour, on re-enabling the bakery and without ovens. The tests set the
 * controller's timers and flags directly, then advance simulated time and read back the timers,
 * banner text and stored values. Run lengths are chosen to land just past a threshold, so changing
 * a duration in the controller means recalculating them.
 */
#include <gtest/gtest.h>

#include "kitchen/KitchenFixture.h"
#include "platform/anim/Animator.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// The kitchen session with the shipped pause overlay stand-in and a rush-hour banner.
struct LoopSession : KitchenSession {
    GameObject* paused = nullptr;
    GameObject* banner = nullptr;
    Label* bannerText = nullptr;

    // The controller gets these objects only after Begin, too late for the hiding it does at
    // creation, so the banner is switched off by hand.
    void BeginLoop() {
        Begin();
        paused = scene.CreateObject("Paused");
        banner = scene.CreateObject("RushHour");
        banner->AddComponent<Animator>()->controller = "banner";
        GameObject* text = banner->CreateChild("Text");
        bannerText = text->AddComponent<Label>();
        controller->objPaused = paused;
        controller->rushHourText = text;
        banner->SetActive(false);
    }
};

} // namespace

TEST(FrameLoop, PausedNothingButTheAutosaveRuns) {
    LoopSession t;
    t.BeginLoop();
    Oven* oven = t.Baking("cookies");
    // The rush-hour countdown moves only with stock on hand, so without this loaf an unchanged
    // timer would prove nothing about the pause.
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("loaf"), 1, true));
    const int32_t left = oven->TimeRemaining();
    const float rush = t.controller->rushHourTimer;
    GameController::isPaused = true;
    t.controller->playerMoney.dollars = 777;
    // With 3 seconds left, the run of 3.1 seconds just passes one autosave, which must store the
    // 777 set above.
    t.controller->saveTimer = 3;
    t.engine.RunFor(3.1);
    EXPECT_TRUE(t.paused->ActiveSelf());
    EXPECT_EQ(oven->TimeRemaining(), left);
    EXPECT_FLOAT_EQ(t.controller->rushHourTimer, rush);
    EXPECT_EQ(t.store->GetInt("PlayerMoneyDollars"), 777) << "saved while paused";
    t.controller->UnPause();
    EXPECT_FALSE(GameController::isPaused);
    EXPECT_FALSE(t.paused->ActiveSelf());
    t.engine.RunFor(1.1);
    EXPECT_LT(oven->TimeRemaining(), left);
}

TEST(FrameLoop, RushHoursWaitForStockThenRunTwoMinutesWithTheirBanner) {
    LoopSession t;
    t.BeginLoop();
    // Ten seconds longer than the countdown of 150, which has to stand still while the bakery is
    // empty.
    t.engine.RunFor(160);
    EXPECT_FALSE(t.controller->rushHour) << "no stock, no countdown";
    EXPECT_NEAR(t.controller->rushHourTimer, 150, 0.1);

    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("loaf"), 1, true));
    t.engine.RunFor(150.1);
    ASSERT_TRUE(t.controller->rushHour);
    EXPECT_TRUE(t.banner->ActiveSelf());
    // Timeline from the start of the rush hour: the first text at about 1 second, the second at
    // 11, the completion text at 119.5, and the end by 120.5.
    t.engine.RunFor(1);
    EXPECT_EQ(t.bannerText->GetText(), "EXPECT MORE CUSTOMERS");
    t.bakeryInv->inventory.clear(); // a running rush hour goes on without stock
    t.engine.RunFor(10);
    EXPECT_EQ(t.bannerText->GetText(), "2 MINS REMAINING");
    t.engine.RunFor(108.5);
    EXPECT_EQ(t.bannerText->GetText(), "RUSH HOUR COMPLETE");
    t.engine.RunFor(1);
    EXPECT_FALSE(t.controller->rushHour);
    // The stock was cleared above, so the next countdown is reset to 300 and then holds there
    // instead of running down.
    EXPECT_NEAR(t.controller->rushHourTimer, 300, 0.1);
    EXPECT_EQ(t.bannerText->GetText(), "");
    t.engine.RunFor(6);
    EXPECT_FALSE(t.banner->ActiveSelf()) << "gone after its exit";
}

TEST(FrameLoop, BakeryOnEnableHidesALeftoverBannerAndForcesAnArrivalCheck) {
    LoopSession t;
    t.BeginLoop();
    t.banner->SetActive(true);
    t.controller->BakeryOnEnable();
    EXPECT_FALSE(t.banner->ActiveSelf());
    EXPECT_EQ(t.controller->customerFrequencyTimer, -1);
    t.banner->SetActive(true);
    t.controller->rushHour = true;
    t.controller->BakeryOnEnable();
    EXPECT_TRUE(t.banner->ActiveSelf()) << "kept during a rush hour";
    t.controller->rushHour = false;
}

TEST(FrameLoop, WithoutOvensTheTickIsSkipped) {
    KitchenSession t;
    t.Build();
    t.engine.Step(1.0f / 60);
    EXPECT_TRUE(Log::Contains("GameController: No assigned ovens!", LogLevel::Error));
    // Two seconds of frames would move secondTimer if the tick got past the oven check.
    t.engine.RunFor(2);
    EXPECT_EQ(t.controller->secondTimer, 0);
}
