#include "core/UI_Money.h"

#include <gtest/gtest.h>

#include "core/GameContentFixture.h"
#include "core/BUTTON_NetWorth.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// The main scene's objects, then the money bar placed as the scene places it.
struct MoneyBarTest : ContentSession {
    GameObject* bar = nullptr;
    Label* money = nullptr;

    void Begin() {
        Build();
        bar = Place("MoneyBar");
        money = LabelAt(bar, "Money");
    }
};

} // namespace

TEST(UI_Money, ShowsTheLoadedCashAHundredthOfASecondAfterStart) {
    MoneyBarTest t;
    t.Begin();
    ASSERT_NE(t.money, nullptr);
    EXPECT_EQ(t.money->GetText(), "$0.00") << "shown before the controller has loaded";
    t.engine.Step(0.005f); // both first activations: the cash is loaded, the label not yet refreshed
    EXPECT_EQ(t.controller->playerMoney.getMoneyString(true), "$500.00");
    EXPECT_EQ(t.money->GetText(), "$0.00");
    t.engine.Step(0.011f);
    EXPECT_EQ(t.money->GetText(), "$500.00");
}

TEST(UI_Money, FollowsTheCashWhileShownAndSavesEveryChange) {
    MoneyBarTest t;
    t.Begin();
    t.engine.RunFor(0.1);
    Money& cash = t.controller->playerMoney;

    t.controller->saveTimer = 5;
    cash.addMoney(12, 34);
    EXPECT_EQ(t.money->GetText(), "$512.34");
    EXPECT_EQ(t.controller->saveTimer, 0) << "the refresh asks for a save";
    t.engine.Step(0.016f);
    EXPECT_EQ(t.store->GetInt("PlayerMoneyDollars"), 512);
    EXPECT_EQ(t.store->GetInt("PlayerMoneyCents"), 34);

    cash.takeMoney(600, 0);
    EXPECT_EQ(t.money->GetText(), "-$87.66");

    t.bar->SetActive(false);
    EXPECT_EQ(cash.OnMoneyChange.ListenerCount(), 0u);
    cash.addMoney(100, 0);
    EXPECT_EQ(t.money->GetText(), "-$87.66") << "a hidden label does not follow";
    t.bar->SetActive(true);
    EXPECT_EQ(t.money->GetText(), "$12.34") << "refreshed when shown again";
    EXPECT_EQ(cash.OnMoneyChange.ListenerCount(), 1u);
}

TEST(UI_Money, WithoutAControllerTheLabelIsLeftAlone) {
    MoneyBarTest t;
    t.Build(false);
    t.bar = t.Place("MoneyBar");
    t.engine.RunFor(0.1);
    EXPECT_EQ(LabelAt(t.bar, "Money")->GetText(), "");
}

TEST(BUTTON_NetWorth, TellsCashTipsAndStockInAPopup) {
    MoneyBarTest t;
    t.Begin();
    GameObject* popup = t.Place("PopupManager");
    t.engine.RunFor(0.1);
    // The new game's pantry: sugar 36 x $0.25 and eggs 24 x $0.50 = $21.00; two waters at $1.25.
    ASSERT_TRUE(t.snacks->Add(t.AnyItem("water"), 2, true));
    t.controller->tipJar.addMoney(3, 40);

    ButtonAt(t.bar, "NetWorth")->Click();
    GameObject* panel = popup->Find("Panel");
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(LabelAt(panel, "TitleBar/Label")->GetText(), "Net Worth");
    EXPECT_EQ(LabelAt(panel, "Text")->GetText(), "Cash: $500.00\nTip jar: $3.40\nStock: $23.50\n\nTotal: $526.90");
    EXPECT_TRUE(panel->Find("Icon")->ActiveSelf());
    EXPECT_FALSE(panel->Find("ButtonL")->ActiveSelf());
    EXPECT_EQ(LabelAt(panel, "ButtonR/Label")->GetText(), "CLOSE");
}

TEST(BUTTON_NetWorth, ADebtIsSubtractedFromTheTotal) {
    MoneyBarTest t;
    t.Begin();
    t.engine.RunFor(0.1);
    t.controller->playerMoney.takeMoney(530, 50); // -$30.50 against $21.00 of stock
    EXPECT_EQ(BUTTON_NetWorth::NetWorth().getMoneyString(true), "-$9.50");
}
