/*
 * Follows rewards from the moment they are granted to the moment they reach the player. A display
 * appears first and the balance changes later, so the tests step the engine to just before and
 * just after each delay. Amounts of zero or less must leave no trace, and a purchase that is too
 * dear opens a popup naming the missing sum.
 */
#include <gtest/gtest.h>

#include "core/GameContentFixture.h"
#include "core/PopupManager.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// The session with its floating displays and the shared popup.
struct RewardSession : ContentSession {
    GameObject* money = nullptr;
    GameObject* xp = nullptr;
    Label* moneyText = nullptr;
    Label* xpText = nullptr;
    GameObject* popup = nullptr;

    // Has to run before anything else: it builds the session, hands the hidden displays to the
    // controller and steps one frame.
    void Begin() {
        Build();
        popup = Place("PopupManager");
        money = scene.CreateObject("Money");
        moneyText = money->CreateChild("Text")->AddComponent<Label>();
        xp = scene.CreateObject("XP");
        xpText = xp->CreateChild("Text")->AddComponent<Label>();
        money->SetActive(false);
        xp->SetActive(false);
        controller->objMoneyIncrease = money;
        controller->moneyIncreaseText = moneyText;
        controller->objXPIncrease = xp;
        controller->xpIncreaseText = xpText;
        engine.Step(1.0f / 60);
    }
};

} // namespace

TEST(Rewards, MoneyArrivesOnePointThreeSecondsAfterItsDisplayFromACopy) {
    RewardSession t;
    t.Begin();
    Money tips(12, 30);
    t.controller->DisplayMoneyIncrease(tips);
    t.controller->DelayGiveMoney(tips);
    tips.Clear(); // the tip jar empties itself right after
    EXPECT_TRUE(t.money->ActiveSelf());
    EXPECT_EQ(t.moneyText->GetText(), "+$12.30");
    // Just short of the 1.3 s delay, the balance is still the starting $500.00; the next 0.1 s
    // passes it.
    t.engine.RunFor(1.25);
    EXPECT_EQ(t.controller->playerMoney.getMoneyString(true), "$500.00");
    t.engine.RunFor(0.1);
    EXPECT_EQ(t.controller->playerMoney.getMoneyString(true), "$512.30");
}

TEST(Rewards, DisplaysIgnoreNothingToShow) {
    const struct {
        Money money;
        int32_t xp;
    } cases[] = {{Money(0, 0), 0}, {Money(-2, 0), -5}};
    for (const auto& c : cases) {
        // A new session per case, so nothing pending from one case can reach the next.
        RewardSession t;
        t.Begin();
        t.controller->DisplayMoneyIncrease(c.money);
        t.controller->DisplayXPIncrease(c.xp);
        t.controller->DelayGiveExperience(c.xp);
        // Longer than both delays, so a reward that was wrongly scheduled would have arrived by
        // now.
        t.engine.RunFor(2);
        EXPECT_FALSE(t.money->ActiveSelf()) << c.xp;
        EXPECT_FALSE(t.xp->ActiveSelf()) << c.xp;
        EXPECT_EQ(t.controller->playerLevel.experience, 0) << c.xp;
    }
}

// One call starts both steps. The display is checked at 0.15 s and 0.25 s around its 0.2 s delay,
// the experience at 1.75 s and 1.85 s around 1.8 s.
TEST(Rewards, ExperienceShowsAfterAFifthOfASecondAndLandsAfterOnePointEight) {
    RewardSession t;
    t.Begin();
    t.controller->DelayGiveExperience(40);
    t.engine.RunFor(0.15);
    EXPECT_FALSE(t.xp->ActiveSelf());
    t.engine.RunFor(0.1);
    EXPECT_TRUE(t.xp->ActiveSelf());
    EXPECT_EQ(t.xpText->GetText(), "+40 Experience");
    t.engine.RunFor(1.5);
    EXPECT_EQ(t.controller->playerLevel.experience, 0) << "1.75 s";
    t.engine.RunFor(0.1);
    EXPECT_EQ(t.controller->playerLevel.experience, 40);
    t.engine.Step(1.0f / 60);
    EXPECT_EQ(t.store->GetInt("PlayerExperience"), 40) << "saved in the next frame";

    t.controller->DisplayXPIncrease(1250);
    EXPECT_EQ(t.xpText->GetText(), "+1,250 Experience");
}

// The shortfall is the cost minus the $500.00 held: 501.50 leaves "$1.50". The popup does not
// check the cost itself, so an affordable price still opens it, with "$0.00".
TEST(Rewards, NotEnoughMoneySaysTheShortfall) {
    const struct {
        Money cost;
        const char* shortfall;
    } cases[] = {{Money(501, 50), "$1.50"}, {Money(500, 0), "$0.00"}};
    for (const auto& c : cases) {
        RewardSession t;
        t.Begin();
        t.controller->PopupNotEnoughMoney(c.cost, "to purchase this item.");
        GameObject* panel = t.popup->Find("Panel");
        EXPECT_EQ(LabelAt(panel, "TitleBar/Label")->GetText(), "Not enough money!");
        EXPECT_EQ(LabelAt(panel, "Text")->GetText(),
                  std::string("You need an additional\n") + c.shortfall + "\nto purchase this item.");
        EXPECT_EQ(LabelAt(panel, "ButtonR/Label")->GetText(), "OKAY");
        EXPECT_FALSE(panel->Find("ButtonL")->ActiveSelf());
    }
}
