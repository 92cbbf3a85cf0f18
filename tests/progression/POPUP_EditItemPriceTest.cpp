/*
 * Works the price editor as a player would: it is opened through the counter, a control is held
 * while engine time runs, and the labels are read back. The batch price moves in cents inside a
 * fixed band, and the piece price and profit follow from it. The tests also compare the editor's
 * figure with the price the item itself reports, since both must agree. A hold has to be ended
 * with StopAdjustingOffset before the price is read as final.
 */
#include <gtest/gtest.h>

#include "progression/LevelFixture.h"

namespace bakery::test {
namespace {

// cake_a at one star: ingredients $1.00, band $1.10 .. $1.60, authored $1.50, makes 4.
struct Editor : LevelSession {
    Editor() { Begin(5, {{"cake_a", 1}}); }
    GameObject* Popup() const { return editor->GetGameObject(); }
    std::string Shown(const std::string& label) const { return Text(Popup(), "Panel/" + label); }
    // Starts, waits and releases in one go, so the price can move only during the given seconds.
    void Hold(bool up, double seconds) {
        up ? editor->StartIncreaseOffset() : editor->StartDecreaseOffset();
        engine.RunFor(seconds);
        editor->StopAdjustingOffset();
    }
};

TEST(POPUP_EditItemPrice, OpensThroughTheCounterWithTheProductsFigures) {
    Editor s;
    s.controller->EditItemPriceHash("cake_a");
    ASSERT_TRUE(s.Popup()->ActiveSelf());
    EXPECT_EQ(s.Shown("TitleBar/Label"), "Cake A");
    EXPECT_EQ(s.Shown("BatchPrice"), "$1.50");
    // 1.50 / 4 = 0.375, shown as $0.38; the profit is (1.50 - 1.00) / 1.00 = 50%.
    EXPECT_EQ(s.Shown("EachPrice"), "$0.38 each (x4)");
    EXPECT_EQ(s.Shown("IngredientCost"), "$1.00");
    EXPECT_EQ(s.Shown("Profit"), "+50.0%");
    EXPECT_TRUE(s.controller->selectedItem);
    ButtonAt(s.Popup(), "Panel/Done")->Click();
    // The selection is cleared at the click itself, before any time runs, while the popup gets
    // half a second to leave.
    EXPECT_FALSE(s.controller->selectedItem) << "the counter forgets the stack when the editor closes";
    s.engine.RunFor(0.5);
    EXPECT_FALSE(s.Popup()->ActiveSelf());
}

TEST(POPUP_EditItemPrice, HoldingAControlMovesACentATenthOfASecondAndStopsAtTheBand) {
    // The rows share one editor, so each starts from the price the one before left. The first cent
    // moves at once and the next after each tenth of a second: 0.95 s gives ten cents, $1.50 to
    // $1.40, and 0.45 s gives five, $1.10 to $1.15.
    const struct {
        bool up;
        double seconds;
        const char *batch, *profit;
    } steps[] = {
        {false, 0.95, "$1.40", "+40.0%"},                                  // ten cents in about a second
        {false, 0.02, "$1.39", "+39.0%"},                                  // the first cent moves on the next frame
        {false, 10.0, "$1.10", "+10.0%"},                                  // the lower limit holds
        {true, 0.45, "$1.15", "+15.0%"},  {true, 10.0, "$1.60", "+60.0%"}, // the upper limit holds
    };
    Editor s;
    s.controller->EditItemPriceHash("cake_a");
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.up ? "up " : "down ") + std::to_string(step.seconds));
        s.Hold(step.up, step.seconds);
        EXPECT_EQ(s.Shown("BatchPrice"), step.batch);
        EXPECT_EQ(s.Shown("Profit"), step.profit);
        EXPECT_EQ(s.Baked("cake_a")->getPriceWithMarkup(false).getMoneyString(true), step.batch)
            << "the receipt charges what the editor shows";
    }
    // Released: nothing moves any more.
    s.engine.RunFor(1.0);
    EXPECT_EQ(s.Shown("BatchPrice"), "$1.60");
    EXPECT_EQ(s.Shown("EachPrice"), "$0.40 each (x4)");
}

TEST(POPUP_EditItemPrice, ReportsAChangeOnlyWhenTheBatchPriceMoved) {
    const struct {
        double upSeconds, downSeconds;
        // 0.35 s moves four cents up and then four down, which ends at the opening price. The
        // report therefore compares prices and does not remember that a control was touched.
        bool changed;
    } cases[] = {{0, 0, false}, {0.02, 0, true}, {0.35, 0.35, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.upSeconds) + " up, " + std::to_string(c.downSeconds) + " down");
        Editor s;
        s.controller->EditItemPriceHash("cake_a");
        if (c.upSeconds > 0) s.Hold(true, c.upSeconds);
        if (c.downSeconds > 0) s.Hold(false, c.downSeconds);
        EXPECT_EQ(s.editor->PriceChanged(), c.changed);
    }
}

TEST(POPUP_EditItemPrice, AnythingButABakedItemShowsNoFiguresAndDoesNotStep) {
    Editor s;
    const InventoryItem water(s.AnyItem("water"), 3);
    s.editor->GetGameObject()->SetActive(true);
    s.editor->Init(&water);
    EXPECT_EQ(s.Shown("TitleBar/Label"), "Water");
    EXPECT_EQ(s.Shown("BatchPrice"), "$ ---");
    EXPECT_EQ(s.Shown("EachPrice"), "$ --- each");
    EXPECT_EQ(s.Shown("IngredientCost"), "$ ---");
    EXPECT_EQ(s.Shown("Profit"), "0%");
    // Half a second would move a baked item by five cents; here the dashes must stay.
    s.Hold(true, 0.5);
    EXPECT_EQ(s.Shown("BatchPrice"), "$ ---");
    EXPECT_FALSE(s.editor->PriceChanged());
}

TEST(POPUP_EditItemPrice, ProfitIsWrittenWithItsSignAndOneDecimal) {
    // Thousands are grouped, and an exact zero has neither sign nor decimal. -0.04 rounds to 0.0
    // but keeps its minus, because it is not zero itself.
    const struct {
        float percent;
        const char* text;
    } cases[] = {{12.345f, "+12.3%"}, {-4.0f, "-4.0%"}, {0.0f, "0%"}, {1234.56f, "+1,234.6%"}, {-0.04f, "-0.0%"}};
    for (const auto& c : cases) EXPECT_EQ(POPUP_EditItemPrice::ProfitText(c.percent), c.text) << c.percent;
}

} // namespace
} // namespace bakery::test
