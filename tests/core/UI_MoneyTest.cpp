/*
 * Runs the money bar inside a loaded game session and checks the cash label, the net worth popup
 * and the menu popup. Cash lives in the controller's playerMoney; its OnMoneyChange event drives
 * the label while the bar is active, and a refresh also asks for a save. The popup tests place the
 * bar with button bindings and a PopupManager, let the engine run so everything has started, and
 * then click. Two tests skip the popup and read the net worth text straight from GameController.
 */
#include "core/UI_Money.h"

#include <gtest/gtest.h>

#include "core/GameContentFixture.h"
#include "core/PopupManager.h"
#include "platform/system/AppInfo.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// The main scene's objects, then the money bar placed as the scene places it.
struct MoneyBarTest : ContentSession {
    // Both pointers stay null until Begin has run. Tests that place the bar themselves, with
    // bindings or without a controller, set only bar.
    GameObject* bar = nullptr;
    Label* money = nullptr;

    // Builds the session before placing the bar, but steps no time, so a test can still look at
    // the label before the first activation.
    void Begin() {
        Build();
        bar = Place("MoneyBar");
        money = LabelAt(bar, "Money");
    }
};

} // namespace

// The steps add up to 0.005 + 0.011 = 0.016 seconds, which puts the first check before the
// hundredth of a second and the second one after it.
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

// One cash value is followed through a gain, a debt, a hidden spell and a return, so every
// expected text depends on the steps before it.
TEST(UI_Money, FollowsTheCashWhileShownAndSavesEveryChange) {
    MoneyBarTest t;
    t.Begin();
    t.engine.RunFor(0.1);
    Money& cash = t.controller->playerMoney;

    // Any value other than zero would do here: it makes the reset by the refresh visible.
    t.controller->saveTimer = 5;
    cash.addMoney(12, 34);
    EXPECT_EQ(t.money->GetText(), "$512.34");
    EXPECT_EQ(t.controller->saveTimer, 0) << "the refresh asks for a save";
    t.engine.Step(0.016f);
    EXPECT_EQ(t.store->GetInt("PlayerMoneyDollars"), 512);
    EXPECT_EQ(t.store->GetInt("PlayerMoneyCents"), 34);

    // 512.34 - 600.00 = -87.66: taking more than there is leaves a debt, shown with the minus sign
    // before the dollar sign.
    cash.takeMoney(600, 0);
    EXPECT_EQ(t.money->GetText(), "-$87.66");

    // Hiding the bar has to remove its listener, and showing it has to add exactly one back. A
    // listener left behind would make the count below 2 after the bar returns.
    t.bar->SetActive(false);
    EXPECT_EQ(cash.OnMoneyChange.ListenerCount(), 0u);
    // The cash itself does change to -87.66 + 100.00 = 12.34; only the label stays behind until
    // the bar is active again.
    cash.addMoney(100, 0);
    EXPECT_EQ(t.money->GetText(), "-$87.66") << "a hidden label does not follow";
    t.bar->SetActive(true);
    EXPECT_EQ(t.money->GetText(), "$12.34") << "refreshed when shown again";
    EXPECT_EQ(cash.OnMoneyChange.ListenerCount(), 1u);
}

// With no controller there is no cash to read, so the label keeps its empty text, not even the
// $0.00 seen in the first test.
TEST(UI_Money, WithoutAControllerTheLabelIsLeftAlone) {
    MoneyBarTest t;
    t.Build(false);
    t.bar = t.Place("MoneyBar");
    t.engine.RunFor(0.1);
    EXPECT_EQ(LabelAt(t.bar, "Money")->GetText(), "");
}

// The scene binds the bar's two buttons to the controller, as Main.json does.
constexpr const char* kBarBindings = R"({
  "NetWorth": {"components": {"Button": {"onClick": [
    {"target": "Main/GameController", "component": "GameController", "method": "ButtonMoneyUI"}]}}},
  "Menu": {"components": {"Button": {"onClick": [
    {"target": "Main/GameController", "component": "GameController", "method": "ButtonMainMenu"}]}}}})";

// The expected text is put together from known stock and the inventory's own value for the loaves,
// so the test does not depend on the price of a loaf.
TEST(ButtonMoneyUI, TellsPantryBakedGoodsCashAndTheirTotalInAPopup) {
    MoneyBarTest t;
    t.Build();
    t.bar = t.Place("MoneyBar", kBarBindings);
    GameObject* popup = t.Place("PopupManager");
    t.engine.RunFor(0.1);
    // The new game's pantry: sugar 36 x $0.25 and eggs 24 x $0.50 = $21.00; two waters at $1.25
    // count into the pantry line. The tip jar is not part of the net worth.
    ASSERT_TRUE(t.snacks->Add(t.AnyItem("water"), 2, true));
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("loaf"), 3, true));
    t.controller->tipJar.addMoney(3, 40);
    const Money baked = t.bakeryInv->GetInventoryValue();
    // A baked value of zero would let the total come out right even if baked goods were left out
    // of it.
    ASSERT_GT(baked.getMoneyValue(), 0);
    // 523.50 is the $500.00 of cash plus the pantry's 21.00 + 2 x 1.25 = 23.50. The baked goods
    // are added next, and the $3.40 in the tip jar stays out.
    Money total(523, 50);
    total.addMoney(baked);

    ButtonAt(t.bar, "NetWorth")->Click();
    GameObject* panel = popup->Find("Panel");
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(panel->Find("TitleBar")->ActiveSelf());
    EXPECT_EQ(LabelAt(panel, "Text")->GetText(),
              "Pantry Value: $23.50\nBaked Goods Value: " + baked.getMoneyString(true) +
                  "\nCash Value: $500.00\n--------------------------------\nEstimated Net Worth: " +
                  total.getMoneyString(true) + "\n--------------------------------");
    EXPECT_FALSE(panel->Find("ButtonL")->ActiveSelf());
    EXPECT_EQ(LabelAt(panel, "ButtonR/Label")->GetText(), "OKAY");

    // Drawn as a table: the names in one column from its left edge, the amounts in
    // another up to its right edge, the total in bold between two rules.
    std::vector<GameObject*> rows;
    // Inactive children are skipped, so only the rows in use for this text are counted.
    for (const auto& c : panel->Find("Text/Lines")->Children())
        if (c->ActiveSelf()) rows.push_back(c.get());
    const std::vector<std::string> names = {"Figure", "Figure", "Figure", "Rule", "Figure", "Rule"};
    // This must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(rows.size(), names.size());
    // Indexed by row: the empty entry stands for the rule at row 3. The last rule, row 5, needs no
    // entry because the loop moves on before reading one.
    const std::string amounts[] = {"$23.50", baked.getMoneyString(true), "$500.00", "", total.getMoneyString(true)};
    // The first row sets the left edge and width that the other figure rows must share, which is
    // what lines the columns up.
    const Rect first = rows[0]->rect.WorldRect();
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->name, names[i]) << i;
        if (names[i] != "Figure") continue;
        Label* name = LabelAt(rows[i], "Name");
        Label* amount = LabelAt(rows[i], "Amount");
        EXPECT_EQ(amount->GetText(), amounts[i]) << i;
        EXPECT_EQ(name->GetHorizontalAlign(), Label::HorizontalAlign::Left) << i;
        EXPECT_EQ(amount->GetHorizontalAlign(), Label::HorizontalAlign::Right) << i;
        const Rect r = rows[i]->rect.WorldRect();
        EXPECT_FLOAT_EQ(r.x, first.x) << i;
        EXPECT_FLOAT_EQ(r.w, first.w) << i;
        // Row 4 is the net worth line, the only one in bold. Inside the loop this flag hides the
        // Money of the same name.
        const bool total = i == 4;
        EXPECT_EQ(name->GetFont(), amount->GetFont()) << i;
        EXPECT_EQ(name->GetFont(), total ? "DejaVuSans-Bold" : "DejaVuSans") << i;
    }
    EXPECT_EQ(LabelAt(rows[4], "Name")->GetText(), "Estimated Net Worth:");
}

// 500.00 - 530.50 = -30.50 in cash, and adding 21.00 of stock gives -9.50, so the total can be
// negative too.
TEST(ButtonMoneyUI, ADebtIsSubtractedFromTheTotal) {
    MoneyBarTest t;
    t.Begin();
    t.engine.RunFor(0.1);
    t.controller->playerMoney.takeMoney(530, 50); // -$30.50 against $21.00 of stock
    const std::string text = GameController::NetWorthText();
    EXPECT_NE(text.find("Cash Value: -$30.50\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Estimated Net Worth: -$9.50\n"), std::string::npos) << text;
}

// The sum has 2,147,483,668 dollars, 21 more than a signed 32-bit number can hold, so the total
// has to be worked out in something wider.
TEST(ButtonMoneyUI, AFortuneAtTheTopOfMoneyPlusStockDoesNotWrap) {
    MoneyBarTest t;
    t.Begin();
    t.engine.RunFor(0.1);
    t.controller->playerMoney = Money(2147483647, 99); // the most cash one Money holds, against $21.00 of stock
    const std::string text = GameController::NetWorthText();
    EXPECT_NE(text.find("Cash Value: $2,147,483,647.99\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Estimated Net Worth: $2,147,483,668.99\n"), std::string::npos) << text;
}

TEST(ButtonMainMenu, TellsTheProductNameAndVersion) {
    MoneyBarTest t;
    t.Build();
    t.bar = t.Place("MoneyBar", kBarBindings);
    GameObject* popup = t.Place("PopupManager");
    t.engine.RunFor(0.1);
    ButtonAt(t.bar, "Menu")->Click();
    // Without this check an empty product name would match itself in the next comparison and go
    // unnoticed.
    ASSERT_FALSE(AppInfo::ProductName().empty());
    EXPECT_EQ(LabelAt(popup, "Panel/Text")->GetText(), AppInfo::ProductName() + "\nVersion " + AppInfo::Version());
    EXPECT_FALSE(popup->Find("Panel/TitleBar")->ActiveSelf());
    EXPECT_FALSE(popup->Find("Panel/Icon")->ActiveSelf());
    EXPECT_EQ(LabelAt(popup, "Panel/ButtonR/Label")->GetText(), "OKAY");
}
