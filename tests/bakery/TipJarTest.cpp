/*
 * Checks what the tip jar shows and how its money reaches the cash. A tip or a first tap puts up
 * texts for two seconds; a second tap within that time starts a collection, whose amount moves
 * from jar to cash in one step about 1.3 s later. Until then the jar still holds the money, so the
 * tests place tips, taps and hiding inside that gap and check that it is credited exactly once.
 * Begin has to come first, as it writes the save and loads the session, and the RunFor times
 * within a test add up.
 */
#include <gtest/gtest.h>

#include "bakery/TipJarFixture.h"
#include "platform/system/Log.h"

namespace bakery::test {
namespace {

TEST(TipJar, FillPictureFollowsTheThresholdsAndAnEmptyJarShowsTheSign) {
    // The amounts on both sides of a bound show that it belongs to the higher picture: 4.99 is
    // still money1, 5.00 is money2. The bounds are 5, 10, 15, 20, 30 and 40 dollars, with no
    // further picture above the last.
    const struct {
        int32_t d, c;
        const char* picture; // "" = the money image hidden
    } cases[] = {
        {0, 0, ""},
        {0, 1, "tipjar/money1"},
        {4, 99, "tipjar/money1"},
        {5, 0, "tipjar/money2"},
        {9, 99, "tipjar/money2"},
        {10, 0, "tipjar/money3"},
        {15, 0, "tipjar/money4"},
        {19, 99, "tipjar/money4"},
        {20, 0, "tipjar/money5"},
        {30, 0, "tipjar/money6"},
        {39, 99, "tipjar/money6"},
        {40, 0, "tipjar/money7"},
        {250, 0, "tipjar/money7"},
    };
    for (const auto& c : cases) {
        TipJarSession s;
        s.Begin(c.d, c.c);
        EXPECT_EQ(s.Picture(), c.picture) << c.d << "." << c.c;
        // Expected in every row, not just for the empty jar: an amount that comes from the save is
        // no tip, so it brings up neither texts nor burst.
        EXPECT_TRUE(s.SignShown()) << c.d << "." << c.c;
        EXPECT_EQ(s.Total(), "") << c.d << "." << c.c;
        EXPECT_FALSE(s.SpinnerShown()) << c.d << "." << c.c;
    }
}

TEST(TipJar, ATipShowsTheTotalAndTheTipForTwoSeconds) {
    TipJarSession s;
    s.Begin(10, 0);
    s.Tip(1, 20);
    EXPECT_EQ(s.Total(), "$11.20");
    EXPECT_EQ(s.Change(), "+$1.20");
    EXPECT_TRUE(s.SpinnerShown());
    EXPECT_FALSE(s.SignShown());
    // $11.20 lies between 10 and 15, so the tip does not change the picture.
    EXPECT_EQ(s.Picture(), "tipjar/money3");
    EXPECT_EQ(s.Plays("money"), 1);

    // The checks stand at 0.95, 1.35, 1.95 and 2.05 s after the tip, on either side of the two
    // stages at one and two seconds.
    s.engine.RunFor(0.95);
    EXPECT_TRUE(s.SpinnerShown());
    s.engine.RunFor(0.4); // the first stage folds the burst away; the texts stay
    EXPECT_FALSE(s.SpinnerShown());
    EXPECT_EQ(s.Total(), "$11.20");
    EXPECT_FALSE(s.SignShown());
    s.engine.RunFor(0.6); // 1.95 s
    EXPECT_EQ(s.Change(), "+$1.20");
    s.engine.RunFor(0.1);
    EXPECT_EQ(s.Total(), "");
    EXPECT_EQ(s.Change(), "");
    EXPECT_TRUE(s.SignShown());
}

TEST(TipJar, ASecondTipKeepsTheDisplayUpUntilTwoSecondsAfterIt) {
    TipJarSession s;
    s.Begin(10, 0);
    s.Tip(1, 20);
    s.engine.RunFor(1.5);
    s.Tip(0, 80);
    EXPECT_EQ(s.Total(), "$12.00");
    // The total adds both tips, 11.20 + 0.80, but the change shows just the latest one.
    EXPECT_EQ(s.Change(), "+$0.80");
    EXPECT_TRUE(s.SpinnerShown());
    s.engine.RunFor(1.9); // 3.4 s: the first tip's stages were cancelled
    EXPECT_EQ(s.Total(), "$12.00");
    // 3.55 s in all, just past the second tip's own end at 1.5 + 2 = 3.5 s.
    s.engine.RunFor(0.15);
    EXPECT_EQ(s.Total(), "");
    EXPECT_TRUE(s.SignShown());
    EXPECT_EQ(s.Plays("money"), 2);
}

TEST(TipJar, TwoTapsCollectTheWholeJarIntoTheCash) {
    TipJarSession s;
    s.Begin(12, 30);
    s.jar->CollectTips();
    EXPECT_EQ(s.Total(), "$12.30");
    EXPECT_EQ(s.Change(), "Collect?");
    EXPECT_TRUE(s.SpinnerShown());
    EXPECT_FALSE(s.SignShown());
    // The coin sound is delayed: it has not played at 0.35 s but has at 0.45 s.
    s.engine.RunFor(0.35);
    EXPECT_EQ(s.Plays("coins_jar"), 0);
    s.engine.RunFor(0.1);
    EXPECT_EQ(s.Plays("coins_jar"), 1);

    s.engine.RunFor(1.0); // 1.45 s: still within the two seconds
    s.jar->CollectTips();
    EXPECT_TRUE(s.moneyIncrease->ActiveSelf());
    // The floating amount appears at once, while cash and jar stay as they are until the credit
    // lands between 1.25 and 1.35 s after this tap.
    EXPECT_EQ(s.moneyIncreaseText->GetText(), "+$12.30");
    EXPECT_EQ(s.Total(), "");
    EXPECT_EQ(s.Change(), "");
    EXPECT_TRUE(s.jar->CollectionRunning());
    s.engine.RunFor(1.25);
    EXPECT_EQ(s.Cash(), "$500.00");
    EXPECT_EQ(s.Jar(), "$12.30");
    s.engine.RunFor(0.1);
    EXPECT_EQ(s.Cash(), "$512.30");
    EXPECT_EQ(s.Jar(), "$0.00");
    EXPECT_EQ(s.store->GetInt("PlayerMoneyDollars"), 512);
    EXPECT_EQ(s.store->GetInt("PlayerMoneyCents"), 30);
    EXPECT_EQ(s.store->GetInt("PlayerTipJarDollars"), 0);
    EXPECT_EQ(s.store->GetInt("PlayerTipJarCents"), 0);
    // The collection counts as running until the credit has landed, not merely until the display
    // is reset.
    EXPECT_FALSE(s.jar->CollectionRunning());
    EXPECT_EQ(s.Picture(), "");
    EXPECT_TRUE(s.SignShown());
}

// A tip can land at any moment of a collection: during the tap's first second, or
// after it while the cash is still on its way. Either way its burst goes again.
TEST(TipJar, ATipDuringACollectionDoesNotLeaveItsBurstOnScreen) {
    for (const double at : {0.5, 1.1, 1.25}) {
        TipJarSession s;
        s.Begin(12, 30);
        s.jar->CollectTips();
        s.engine.RunFor(0.5);
        s.jar->CollectTips();
        s.engine.RunFor(at);
        s.controller->tipJar.addMoney(0, 80);
        EXPECT_TRUE(s.SpinnerShown()) << at;
        // Long enough for both the credit and the tip's own two seconds to finish.
        s.engine.RunFor(3);
        EXPECT_FALSE(s.SpinnerShown()) << at << " s after the collecting tap";
        EXPECT_EQ(s.Cash(), "$512.30") << at;
        // The collection takes the $12.30 it started with, not whatever the jar holds when the
        // credit lands: 12.30 + 0.80 - 12.30 leaves the new tip.
        EXPECT_EQ(s.Jar(), "$0.80") << at;
    }
}

TEST(TipJar, ATapAfterTheTextsClearedAsksAgain) {
    TipJarSession s;
    s.Begin(12, 30);
    s.jar->CollectTips();
    // Just past the two seconds, so the next tap is a first tap again.
    s.engine.RunFor(2.1);
    EXPECT_EQ(s.Total(), "");
    s.jar->CollectTips();
    EXPECT_EQ(s.Change(), "Collect?");
    // A collection would have paid out well within these two seconds, so the unchanged cash shows
    // that none was started.
    s.engine.RunFor(2);
    EXPECT_EQ(s.Cash(), "$500.00");
    EXPECT_EQ(s.Jar(), "$12.30");
}

TEST(TipJar, AnEmptyJarShowsNothingToCollectAndOnlyWarns) {
    TipJarSession s;
    s.Begin(0, 0);
    s.jar->CollectTips();
    EXPECT_EQ(s.Total(), "$0.00");
    // With nothing to collect the first tap does not ask; it shows only the zero total.
    EXPECT_EQ(s.Change(), "");
    EXPECT_FALSE(s.SpinnerShown());
    s.jar->CollectTips();
    EXPECT_TRUE(Log::Contains("No money in tip jar to collect!", LogLevel::Warning));
    EXPECT_FALSE(s.jar->CollectionRunning());
    s.engine.RunFor(2);
    EXPECT_EQ(s.Cash(), "$500.00");
    EXPECT_FALSE(s.moneyIncrease->ActiveSelf());
    EXPECT_EQ(s.Plays("coins_jar"), 0);
}

// The jar and the cash move in one step: at no frame does the save hold the tips in
// both places, or in neither.
TEST(TipJar, TheSaveNeverHoldsTheCollectedTipsTwiceOrNotAtAll) {
    TipJarSession s;
    s.Begin(12, 30);
    const int64_t before = s.SavedCents();
    s.AskAndCollect();
    // 150 frames are 2.5 s, which takes in the credit. The sum has to stay at 51230 cents in every
    // one of them.
    for (int frame = 0; frame < 150; ++frame) {
        s.engine.Step(1.0f / 60);
        ASSERT_EQ(s.SavedCents(), before) << "frame " << frame;
    }
    // The sum would also hold if nothing had moved, so these two checks prove that the transfer
    // took place.
    EXPECT_EQ(s.store->GetInt("PlayerTipJarDollars"), 0);
    EXPECT_EQ(s.store->GetInt("PlayerMoneyDollars"), 512);
}

TEST(TipJar, HidingTheJarWhileCollectingCreditsOnce) {
    // One moment in the first second and two between its end and the credit.
    const float hideAt[] = {0.2f, 1.1f, 1.25f};
    for (float at : hideAt) {
        TipJarSession s;
        s.Begin(12, 30);
        s.AskAndCollect();
        s.engine.RunFor(at);
        s.root->SetActive(false);
        s.engine.RunFor(3);
        EXPECT_EQ(s.Cash(), "$512.30") << at;
        EXPECT_EQ(s.Jar(), "$0.00") << at;
        s.root->SetActive(true);
        // Time for anything that resumes with the showing to pay again; the taps that follow then
        // find an empty jar and must add nothing either.
        s.engine.RunFor(3);
        s.AskAndCollect();
        s.engine.RunFor(3);
        EXPECT_EQ(s.Cash(), "$512.30") << at;
        EXPECT_EQ(s.store->GetInt("PlayerMoneyDollars"), 512) << at;
        EXPECT_EQ(s.store->GetInt("PlayerTipJarDollars"), 0) << at;
    }
}

TEST(TipJar, TapsBeforeTheCreditLandsAreIgnored) {
    TipJarSession s;
    s.Begin(12, 30);
    s.AskAndCollect();
    // Past the one-second collection but before the cash arrives, the jar still holds
    // the amount: asking again must not collect it a second time.
    s.engine.RunFor(1.1);
    s.AskAndCollect();
    s.engine.RunFor(3);
    // A second credit would make it $524.60.
    EXPECT_EQ(s.Cash(), "$512.30");
    EXPECT_EQ(s.Jar(), "$0.00");
}

TEST(TipJar, ATipDuringTheCollectionStaysInTheJar) {
    TipJarSession s;
    s.Begin(12, 30);
    s.AskAndCollect();
    s.engine.RunFor(0.5);
    s.Tip(2, 0);
    // The collected $12.30 is still in the jar, so the total shown includes it.
    EXPECT_EQ(s.Total(), "$14.30");
    EXPECT_EQ(s.Change(), "+$2.00");
    EXPECT_TRUE(s.SpinnerShown());
    s.engine.RunFor(0.45); // 0.95 s: still collecting
    EXPECT_EQ(s.Change(), "+$2.00");
    // 1.35 s after the collecting tap. On its own the tip would have kept its texts up until 2.5
    // s.
    s.engine.RunFor(0.4); // the collection's end resets the display, burst and all
    EXPECT_EQ(s.Change(), "");
    EXPECT_FALSE(s.SpinnerShown());
    EXPECT_TRUE(s.SignShown());
    s.engine.RunFor(0.1);
    EXPECT_EQ(s.Cash(), "$512.30");
    EXPECT_EQ(s.Jar(), "$2.00");
    EXPECT_EQ(s.Picture(), "tipjar/money1");
    EXPECT_EQ(s.store->GetInt("PlayerTipJarDollars"), 2);
}

} // namespace
} // namespace bakery::test
