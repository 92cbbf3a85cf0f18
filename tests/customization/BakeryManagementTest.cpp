/*
 * Drives the remodelling screen through its buttons and checks what it shows, charges, saves and
 * changes in the bakery. Stepping through a part alters only the preview and the running total;
 * Apply either goes straight through when there is nothing to pay, or opens a question in the
 * shared popup. Only the answer to that question takes the money, saves the themes and changes the
 * bakery's pictures. The prices and starting themes come from the session fixture, so the totals
 * can be followed by hand.
 */
#include <gtest/gtest.h>

#include "customization/ThemeFixture.h"

namespace bakery::test {
namespace {

// The total is the sum over parts whose preview differs from the theme in use, so returning to the
// current theme takes its cost off again.
TEST(BakeryManagement, OpensOnTheCurrentThemesAndPricesOnlyWhatChanges) {
    ThemeSession s;
    s.Begin(500, {{"Player_Walls", "w_free"}});
    s.themes->Walls.currentPreviewThemeIndex = 1; // left over from elsewhere: the first showing resets it
    s.Open();
    // Badges count from one: w_free is at index 2 of the walls and shows as 3.
    EXPECT_EQ(s.Text("Walls/Badge/Count"), "3");
    EXPECT_EQ(s.Text("Lights/Badge/Count"), "1");
    EXPECT_EQ(s.Total(), "TOTAL REMODEL EXPENSE: $0.00");
    EXPECT_EQ(s.PreviewSprite("Wall"), "walls/free");

    // Each row continues from the one before: 120.00 + 60.50 = 180.50, back to 120.00, + 10.75 =
    // 130.75, + 5.50 = 136.25, and - 120.00 = 16.25. The order of the rows therefore matters.
    const struct {
        const char* tap;
        const char* total;
    } steps[] = {
        {"Walls/Previous", "$120.00"},      // free -> stripes
        {"Lights/Next", "$180.50"},         // + domes
        {"Lights/Previous", "$120.00"},     // back to the current lights: their cost goes
        {"CounterTop/Next", "$130.75"},     // + marble
        {"FrontPanel/Previous", "$136.25"}, // wraps to brick
        {"Walls/Next", "$16.25"},           // back to the walls in use
    };
    for (const auto& step : steps) {
        s.Tap(step.tap);
        EXPECT_EQ(s.Total(), std::string("TOTAL REMODEL EXPENSE: ") + step.total) << step.tap;
        // The amount kept by the screen is compared as well as its label, so the two cannot drift
        // apart.
        EXPECT_EQ(s.screen->totalCost.getMoneyString(true), step.total) << step.tap;
    }
    EXPECT_EQ(s.Text("FrontPanel/Badge/Count"), "2");
    EXPECT_EQ(s.PreviewSprite("CounterTop"), "tops/marble");
    // The marble is only in the preview; the bakery's own image still has the oak.
    EXPECT_EQ(s.bakery["Top"]->sprite, "tops/oak");

    s.Tap("Reset");
    EXPECT_EQ(s.Total(), "TOTAL REMODEL EXPENSE: $0.00");
    EXPECT_EQ(s.Text("CounterTop/Badge/Count"), "1");
    EXPECT_EQ(s.PreviewSprite("CounterTop"), "tops/oak");
}

// Preview and current index are both 1 when the screen returns, so the stripes cost nothing
// although they were previewed at $120.00.
TEST(BakeryManagement, ThePreviewSurvivesHidingAndTheTotalIsWorkedOutAgainOnShowing) {
    ThemeSession s;
    s.Begin();
    s.Open();
    s.Tap("Walls/Next");
    s.Screen()->SetActive(false);
    // The current theme moved underneath (another screen applied the stripes).
    s.themes->Walls.currentThemeIndex = 1;
    s.Screen()->SetActive(true);
    EXPECT_EQ(s.themes->Walls.currentPreviewThemeIndex, 1) << "not reset by showing again";
    EXPECT_EQ(s.Total(), "TOTAL REMODEL EXPENSE: $0.00");
}

TEST(BakeryManagement, SavingNothingOrOnlyFreeChangesAsksNothing) {
    const struct {
        const char* name;
        std::map<std::string, std::string> saved;
        const char* tap; // nullptr: nothing changed
        const char* wallsAfter;
        const char* bakeryWall;
    } cases[] = {
        {"nothing changed", {{"Player_Walls", "w_stripes"}}, nullptr, "w_stripes", "walls/stripes"},
        // Back to the free default from a paid theme: applied, for nothing.
        {"back to the default", {{"Player_Walls", "w_stripes"}}, "Walls/Previous", "w_plain", "walls/plain"},
        {"to another free theme", {}, "Walls/Previous", "w_free", "walls/free"},
    };
    // Every case gets a fresh session, so saved themes, money and sound counts do not carry over.
    for (const auto& c : cases) {
        ThemeSession s;
        s.Begin(500, c.saved);
        s.Open();
        if (c.tap) s.Tap(c.tap);
        s.Tap("Apply");
        EXPECT_FALSE(s.Question()->ActiveSelf()) << c.name;
        // Gives the screen time to leave before its active flag is read.
        s.engine.RunFor(1.0);
        EXPECT_FALSE(s.Screen()->ActiveSelf()) << c.name << ": the screen left";
        EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$500.00") << c.name;
        EXPECT_EQ(s.bakery["Wall"]->sprite, c.bakeryWall) << c.name;
        EXPECT_EQ(s.Saved("Walls"), c.wallsAfter) << c.name;
        // Applying saves all four parts; leaving without applying saves none.
        EXPECT_EQ(s.Saved("Lights"), c.tap ? "l_bulbs" : "") << c.name;
        // The sound goes with applying, not with paying: a free change plays it once, and leaving
        // with no change plays nothing.
        EXPECT_EQ(s.Plays("sell"), c.tap ? 1 : 0) << c.name;
    }
}

// The remodel costs 120.00 + 60.50 = 180.50 against 100.00 in cash, which leaves 80.50 to find.
// The screen stays open behind the message.
TEST(BakeryManagement, TooLittleMoneyShowsTheShortfallAndChangesNothing) {
    ThemeSession s;
    s.Begin(100);
    s.Open();
    s.Tap("Walls/Next");
    s.Tap("Lights/Next");
    s.Tap("Apply");
    ASSERT_TRUE(s.Question()->ActiveSelf());
    EXPECT_EQ(s.QuestionTitle(), "Not enough money!");
    EXPECT_EQ(s.QuestionText(), "You need an additional\n$80.50\nto remodel your bakery.");
    EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$100.00");
    EXPECT_EQ(s.Saved("Walls"), "");
    EXPECT_EQ(s.bakery["Wall"]->sprite, "walls/plain");
    EXPECT_TRUE(s.Screen()->ActiveSelf());
}

// 120.00 + 5.50 = 125.50 is asked for, and 500.00 - 125.50 = 374.50 is left afterwards.
TEST(BakeryManagement, ApplyingAsksThenPaysOnceAndTheBakeryChanges) {
    ThemeSession s;
    s.Begin(500);
    s.Open();
    s.Tap("Walls/Next");
    s.Tap("FrontPanel/Next");
    s.Tap("Apply");
    ASSERT_TRUE(s.Question()->ActiveSelf());
    EXPECT_EQ(s.QuestionTitle(), "Apply Changes?");
    EXPECT_EQ(s.QuestionText(), "\nTotal Remodel Expense:\n$125.50\n");
    EXPECT_EQ(LabelAt(s.popups, "Panel/ButtonL/Label")->GetText(), "CANCEL");
    EXPECT_EQ(LabelAt(s.popups, "Panel/ButtonR/Label")->GetText(), "APPLY");
    EXPECT_EQ(s.Saved("Walls"), "") << "nothing is applied before the answer";

    s.engine.RunFor(0.5);
    // The answer is given twice on purpose: the second press must neither charge again nor play
    // the sound again.
    s.popups->GetComponent<PopupManager>()->buttonEventR();
    s.popups->GetComponent<PopupManager>()->buttonEventR();
    EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$374.50") << "paid once";
    EXPECT_EQ(s.Saved("Walls"), "w_stripes");
    EXPECT_EQ(s.Saved("FrontPanels"), "f_brick");
    EXPECT_EQ(s.Saved("Lights"), "l_bulbs");
    EXPECT_EQ(s.bakery["Wall"]->sprite, "walls/stripes");
    // The front panel theme has two pictures, and the image that shows the second one has to
    // follow as well.
    EXPECT_EQ(s.bakery["FrontEdge"]->sprite, "fronts/brick_edge");
    // The applied themes are now the current ones, so preview and current agree and nothing is
    // left to pay for.
    EXPECT_EQ(s.Total(), "TOTAL REMODEL EXPENSE: $0.00");
    EXPECT_EQ(s.Text("Walls/Badge/Count"), "2");
    EXPECT_EQ(s.Text("FrontPanel/Badge/Count"), "2");
    EXPECT_EQ(s.Plays("sell"), 1);
    s.engine.RunFor(1.0);
    EXPECT_FALSE(s.Screen()->ActiveSelf());
}

// The question opens with $200.00 in hand for a $120.00 change, but only $100.00 is left when it
// is answered. The cash therefore has to be compared again at that moment, not just when Apply is
// tapped.
TEST(BakeryManagement, CashSpentWhileTheQuestionWasOpenIsNotTakenIntoTheRed) {
    ThemeSession s;
    s.Begin(200);
    s.Open();
    s.Tap("Walls/Next");
    s.Tap("Apply");
    ASSERT_EQ(s.QuestionTitle(), "Apply Changes?");
    s.controller->playerMoney.takeMoney(100, 0);
    s.engine.RunFor(0.5);
    s.popups->GetComponent<PopupManager>()->buttonEventR();
    EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$100.00");
    EXPECT_EQ(s.Saved("Walls"), "");
    EXPECT_EQ(s.bakery["Wall"]->sprite, "walls/plain");
    s.engine.RunFor(1.0);
    // The shortfall message takes the place of the answered question, once that has had time to
    // go.
    EXPECT_EQ(s.QuestionTitle(), "Not enough money!");
}

} // namespace
} // namespace bakery::test
