/*
 * Checks how an ingredient amount, stored as a whole number of units, becomes text and progress
 * bars. An item's divisor says how many units make one measure, so 11 units at divisor 4 read as 2
 * + 3/4. The first tests feed bare items to the text functions; the later ones place a real row in
 * a shop session, initialise it with an ingredient and a need, and compare that need with the
 * pantry. The last one follows a click on the row into the shop popup.
 */
#include <gtest/gtest.h>

#include "kitchen/IngredientShopFixture.h"
#include "kitchen/POPUP_CookBook.h"

namespace bakery::test {
namespace {

// Only the divisor is set; the measure words stay at the item's defaults, which the expected texts
// show as CUP and CUPS.
IngredientItem Measured(int32_t divisor) {
    IngredientItem item;
    item.divisor = divisor;
    return item;
}

TEST(IngredientBar, QuantityTextsWriteMeasuresAndFractions) {
    // The singular is used for exactly one measure, or for a lone fraction written with a 1 on
    // top: 2 units of 8 give 1/4 CUP. Zero and everything else take the plural. Fractions are
    // reduced to a half or a quarter but no further, so 6 of 8 stays 6/8.
    const struct {
        int32_t divisor;
        int32_t units;
        const char* text;
    } cases[] = {
        {4, 0, "0 CUPS"},
        {4, 1, "1/4 CUP"},
        {4, 2, "1/2 CUP"},
        {4, 3, "3/4 CUPS"},
        {4, 4, "1 CUP"},
        {4, 5, "1 + 1/4 CUPS"},
        {4, 6, "1 + 1/2 CUPS"},
        {4, 8, "2 CUPS"},
        {4, 11, "2 + 3/4 CUPS"},
        {1, 1, "1 CUP"},
        {1, 3, "3 CUPS"},
        {1, 0, "0 CUPS"},
        {2, 1, "1/2 CUP"},
        {2, 3, "1 + 1/2 CUPS"},
        {8, 2, "1/4 CUP"},
        {8, 6, "6/8 CUPS"},
        {8, 10, "1 + 1/4 CUPS"},
        // No half of an odd divisor: two thirds stay two thirds.
        {3, 2, "2/3 CUPS"},
        {3, 5, "1 + 2/3 CUPS"},
        {3, 1, "1/3 CUP"},
        {3, 3, "1 CUP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IngredientBar::CreateQuantityString(c.units, Measured(c.divisor)), c.text)
            << c.units << "/" << c.divisor;
}

// The name follows the amount unless the measure already names the thing.
TEST(IngredientBar, AnAmountNamesItsIngredientOnce) {
    // The name is dropped when the measure word is the name itself, whatever its case. Sharing
    // only the beginning is not enough: EGG does not stand for Eggplant Puree, so that name is
    // still written.
    const struct {
        const char *name, *singular, *plural;
        int32_t divisor, units;
        const char* text;
    } cases[] = {
        {"Eggs", "EGG", "EGGS", 1, 1, "1 EGG"},
        {"Eggs", "EGG", "EGGS", 1, 3, "3 EGGS"},
        {"Apples", "APPLE", "APPLES", 2, 3, "1 + 1/2 APPLES"},
        {"Flour", "CUP", "CUPS", 4, 11, "2 + 3/4 CUPS Flour"},
        {"Eggplant Puree", "EGG", "EGGS", 1, 1, "1 EGG Eggplant Puree"},
    };
    for (const auto& c : cases) {
        IngredientItem item = Measured(c.divisor);
        item.itemName = c.name;
        item.measureSuffixSingular = c.singular;
        item.measureSuffixPlural = c.plural;
        EXPECT_EQ(item.AmountText(c.units), c.text) << c.name;
    }
}

TEST(IngredientBar, RowComparesTheNeedWithThePantry) {
    const struct {
        int32_t needed;
        int32_t have;
        const char* name;
        const char* haveText;
        bool enough;
        float totalFill;
        float neededFill;
    } cases[] = {
        {2, 0, "1/2 CUP Flour", "You have 0 CUPS", false, 0.0f, 0.0f},
        {2, 1, "1/2 CUP Flour", "You have 1/4 CUP", false, 0.0f, 0.5f},
        {4, 4, "1 CUP Flour", "You have 1 CUP", true, 1.0f, 1.0f},
        {4, 8, "1 CUP Flour", "You have 2 CUPS", true, 1.0f, 0.5f},
        {2, 1000, "1/2 CUP Flour", "You have 250 CUPS", true, 1.0f, 0.02f},
    };
    for (const auto& c : cases) {
        ShopSession s;
        s.Begin();
        // For zero the pantry is left without any flour entry, so the row must cope with an
        // ingredient that was never added.
        if (c.have > 0) {
            ASSERT_TRUE(s.pantry->Add(s.Ingredient("flour"), c.have, false));
        }
        GameObject* row = s.Place("IngredientRow");
        auto* bar = row->GetComponent<IngredientBar>();
        bar->Init(s.Ingredient("flour"), c.needed);
        EXPECT_EQ(LabelAt(row, "Name")->GetText(), c.name) << c.have;
        EXPECT_EQ(LabelAt(row, "Have")->GetText(), c.haveText) << c.have;
        EXPECT_EQ(row->Find("Check")->ActiveSelf(), c.enough) << c.have;
        EXPECT_EQ(row->Find("Cross")->ActiveSelf(), !c.enough) << c.have;
        EXPECT_FLOAT_EQ(bar->progressBarTotalQuantity.Get()->GetFillAmount(), c.totalFill) << c.have;
        EXPECT_FLOAT_EQ(bar->progressBarQuantityNeeded.Get()->GetFillAmount(), c.neededFill) << c.have;
        EXPECT_EQ(bar->progressBarQuantityNeeded.Get()->sprite,
                  c.enough ? bar->spriteProgressNormal : bar->spriteProgressNotEnough)
            << c.have;
        EXPECT_EQ(bar->icon.Get()->sprite, "icons/ingredients/flour");
    }
}

TEST(IngredientBar, PressingARowOpensTheShopForItsIngredient) {
    ShopSession s;
    s.Begin();
    GameObject* row = s.Place("IngredientRow");
    row->GetComponent<IngredientBar>()->Init(s.Ingredient("eggs"), 3);
    // The update code is static and outlives a session, so the test compares it with its earlier
    // value instead of a fixed number.
    const int32_t before = POPUP_CookBook::ui_update_code;
    row->GetComponent<Button>()->Click();
    EXPECT_TRUE(s.shop->GetGameObject()->ActiveSelf());
    EXPECT_EQ(s.shop->selectedIngredient, s.Ingredient("eggs"));
    EXPECT_EQ(s.ShopText("Panel/TitleBar/Label"), "Eggs");
    EXPECT_EQ(POPUP_CookBook::ui_update_code, before + 1);
}

} // namespace
} // namespace bakery::test
