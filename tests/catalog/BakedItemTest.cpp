/*
 * Pins the rules by which a product's star level decides its recipe, cost, price, profit,
 * experience and next upgrade. The tests set stars through the session fixture and then ask the
 * product, which works out its answer from the catalog, the saved stars and a price offset kept in
 * the store. That offset is shared state: asking for a price may write it, and its key names the
 * product but not the star level, so the price tests clear it before they check a new level.
 * Warnings and errors are read back from the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "catalog/CatalogFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// Builds the session in its constructor, so a test can set stars and ask products at once. The
// expected costs below follow from unit rates of $0.10 for flour, $0.25 for sugar, $0.50 for eggs
// and $1.00 for cocoa.
struct Rules : SessionTest {
    Rules() { Build(); }
    // Returned by value, so the caller compares its own copy of the steps.
    std::vector<RecipeStep> Steps(const std::string& hash) { return Baked(hash)->GetFullRecipe().recipeSteps; }
    std::string Cents(const Money& m) { return m.getMoneyString(true); }
};

} // namespace

// Extras add up: two stars merge the star-2 extras into the main recipe, three stars the star-3
// extras as well. At two stars sugar becomes 4 + 2 = 6 and eggs are appended; at three, eggs grow
// to 2 + 1 = 3 and cocoa goes to the end.
TEST(BakedItem, FullRecipeMergesExtrasByStarLevelAndLeavesAuthoredRecipesAlone) {
    Rules t;
    using S = std::vector<RecipeStep>;
    const S main = {{"flour", 10}, {"sugar", 4}};
    const struct {
        int stars;
        S expected;
    } cases[] = {
        {0, main},
        {1, main},
        {2, {{"flour", 10}, {"sugar", 6}, {"eggs", 2}}},
        {3, {{"flour", 10}, {"sugar", 6}, {"eggs", 3}, {"cocoa", 2}}},
        {7, {{"flour", 10}, {"sugar", 6}, {"eggs", 3}, {"cocoa", 2}}}, // a damaged save reads as 3
    };
    for (const auto& c : cases) {
        t.SetStars("cookies", c.stars);
        EXPECT_EQ(t.Steps("cookies"), c.expected) << c.stars << " stars";
        // Merging into the stored main recipe instead of a copy would show here: at two stars the
        // second call would give 8 sugar, not 6.
        EXPECT_EQ(t.Steps("cookies"), c.expected) << "a second call gives the same";
    }
    EXPECT_EQ(t.Baked("cookies")->MainRecipe.recipeSteps, main);
    EXPECT_EQ(t.Baked("cookies")->Star2_RecipeExtras.recipeSteps, (S{{"sugar", 2}, {"eggs", 2}}));
    EXPECT_EQ(t.Baked("cookies")->Star3_RecipeExtras.recipeSteps, (S{{"eggs", 1}, {"cocoa", 2}}));

    Recipe repeated{{{"eggs", 1}, {"flour", 2}, {"eggs", 1}}};
    // The five eggs go to the first eggs row, 1 + 5 = 6. The last row keeps its 1, so the
    // ingredient stays split over two rows.
    repeated.Merge(Recipe{{{"eggs", 5}}});
    EXPECT_EQ(repeated.recipeSteps, (S{{"eggs", 6}, {"flour", 2}, {"eggs", 1}})) << "only the first match grows";
}

// With one star the cost is 10 x 0.10 + 4 x 0.25 = $2.00 and the figures imply a markup of 0.4.
// That makes P $2.80 and the band $2.20 to $3.20, and the authored $3.00 is a default offset of
// +0.20. The markups for two and three stars come out as 0.6 and 0.8 in the same way, for example
// 3.50 x (1.2 + 0.6) = $6.30.
TEST(BakedItem, CostPriceProfitAndUnitPriceByStarLevel) {
    Rules t;
    const struct {
        int stars;
        const char *cost, *batch, *each, *lower, *upper;
        float profitPercent;
    } cases[] = {
        // P = cost x (1 + markup); the authored price is inside the band [cost x 1.1, cost x (1.2 + markup)]
        {1, "$2.00", "$3.00", "$0.25", "$2.20", "$3.20", 50.0f},
        {2, "$3.50", "$6.00", "$0.50", "$3.85", "$6.30", 71.428566f},
        {3, "$6.00", "$11.50", "$0.96", "$6.60", "$12.00", 91.66666f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        const BakedItem* cookies = t.Baked("cookies");
        t.SetStars("cookies", c.stars);
        // The previous round leaves a cut offset under the same key, and with it the authored
        // price would not be seen.
        cookies->ClearOffset();
        EXPECT_EQ(t.Cents(cookies->getIngredientCost()), c.cost);
        // Has to stand before the first price call, because that call writes the key. Working out
        // the cost does not.
        EXPECT_FALSE(t.store->HasKey("PlayerPriceOffset_cookies"));
        EXPECT_EQ(t.Cents(cookies->getPriceWithMarkup(false)), c.batch);
        EXPECT_TRUE(t.store->HasKey("PlayerPriceOffset_cookies")) << "the default offset is written on first use";
        EXPECT_EQ(t.Cents(cookies->getPriceWithMarkup(true)), c.each) << "batch / 12 in cents";
        // Profit is measured against cost: (3.00 - 2.00) / 2.00 gives 50 when asked with true and
        // the fraction 0.5 with false.
        EXPECT_FLOAT_EQ(cookies->getEstimatedProfitPercent(true), c.profitPercent);
        EXPECT_FLOAT_EQ(cookies->getEstimatedProfitPercent(false), c.profitPercent / 100.0f);

        // A saved offset far outside the band is cut to the band, stored, and the price is the bound.
        cookies->SetPriceOffset(500.0f);
        // For one star the stored offset is now 3.20 - 2.80 = +0.40 instead of +500.
        EXPECT_EQ(t.Cents(cookies->getPriceWithMarkup(false)), c.upper);
        EXPECT_EQ(t.Cents(cookies->getPriceWithMarkup(false)), c.upper) << "the cut offset was stored";
        // The lower bound for one star is an offset of 2.20 - 2.80 = -0.60.
        cookies->SetPriceOffset(-500.0f);
        EXPECT_EQ(t.Cents(cookies->getPriceWithMarkup(false)), c.lower);
        EXPECT_GT(t.store->GetFloat("PlayerPriceOffset_cookies"), -500.0f);
    }
    t.SetStars("loaf", 1);
    // Authored $2.00 lies below the band (cost $2.20): the default offset is cut too; makesQuantity 1
    // gives the batch price for one unit.
    EXPECT_EQ(t.Cents(t.Baked("loaf")->getPriceWithMarkup(true)), "$2.42");
}

// Rolls make 2 from $1.00 of flour; ice is made of free water and a fruit cup of nothing.
constexpr const char* kSmallBatchCatalog = R"({
 "ingredientItems": [
  {"hashName": "flour", "itemName": "Flour", "divisor": 4, "regularRate": 0.10, "regularOptionQuantity": 17},
  {"hashName": "tapwater", "itemName": "Tap Water", "divisor": 1, "regularRate": 0, "regularOptionQuantity": 1}
 ],
 "bakedItems": [
  {"hashName": "rolls", "itemName": "Rolls", "category": "Bread", "slotType": "Bread", "stackLimit": 4,
   "bakeTime": 60, "makesQuantity": 2, "sellPrice1Star": {"dollars": 1, "cents": 40},
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 10}]},
  {"hashName": "ice", "itemName": "Ice", "category": "Specialty", "slotType": "Tray", "stackLimit": 4,
   "bakeTime": 60, "makesQuantity": 1, "sellPrice1Star": {"dollars": 1, "cents": 0},
   "MainRecipe": [{"ingredientHashName": "tapwater", "quantity": 3}]},
  {"hashName": "fruitcup", "itemName": "Fruit Cup", "category": "Specialty", "slotType": "Tray", "stackLimit": 4,
   "bakeTime": 60, "makesQuantity": 1, "sellPrice1Star": {"dollars": 2, "cents": 0}}
 ]
})";

// Ten flour at $0.10 cost $1.00, so a batch at $1.40 makes 40 percent and each of the two rolls
// sells for $0.70.
TEST(BakedItem, APairIsPricedEachAndFreeIngredientsGiveADefinedProfit) {
    SessionTest t(kSmallBatchCatalog);
    t.Build();
    // A locked product sells at cost, so without a star the rolls would be $1.00 a batch.
    for (const char* hash : {"rolls", "ice", "fruitcup"}) t.SetStars(hash, 1);
    const BakedItem* rolls = t.Baked("rolls");
    EXPECT_EQ(rolls->getPriceWithMarkup(false).getMoneyString(true), "$1.40");
    EXPECT_EQ(rolls->getPriceWithMarkup(true).getMoneyString(true), "$0.70") << "a batch of 2 is split";
    EXPECT_FLOAT_EQ(rolls->getEstimatedProfitPercent(true), 40.0f);
    for (const char* hash : {"ice", "fruitcup"}) {
        const BakedItem* free = t.Baked(hash);
        EXPECT_EQ(free->getIngredientCost().getMoneyString(true), "$0.00") << hash;
        // Profit is a share of the cost, and with a cost of zero that would be a division by zero.
        // Comparing with exactly 0 also catches NaN, which equals nothing.
        EXPECT_EQ(free->getEstimatedProfitPercent(true), 0.0f) << hash;
        EXPECT_EQ(free->getEstimatedProfitPercent(false), 0.0f) << hash;
    }
}

TEST(BakedItem, OffsetsStepFromZeroAndLockedProductsSellAtCost) {
    Rules t;
    const BakedItem* cookies = t.Baked("cookies");
    // No price has been asked for yet, so no default offset is stored and the step starts from 0.
    cookies->IncreaseOffset();
    EXPECT_FLOAT_EQ(t.store->GetFloat("PlayerPriceOffset_cookies"), 0.01f) << "not the default offset + 0.01";
    cookies->DecreaseOffset();
    cookies->DecreaseOffset();
    // 0.01 - 0.01 - 0.01 = -0.01. The argument is the fallback for a missing key, so 9 comes back
    // once the offset is cleared.
    EXPECT_FLOAT_EQ(cookies->GetPriceOffset(9.0f), -0.01f);
    cookies->ClearOffset();
    EXPECT_FLOAT_EQ(cookies->GetPriceOffset(9.0f), 9.0f);

    EXPECT_FALSE(cookies->isRecipeUnlocked());
    EXPECT_EQ(t.Cents(cookies->getPriceWithMarkup(false)), "$2.00") << "no stars: no markup, no authored price";
}

// The levels on both sides of 25, 50 and 75 show where the reward steps up: with three stars it
// goes 116, 166, 216, 266, while one star stays at 62. Halves go to the even neighbour.
TEST(BakedItem, ExperienceBaseChangesWithPlayerLevelForTwoAndThreeStars) {
    Rules t;
    const BakedItem* cookies = t.Baked("cookies"); // q = 600 / 60 = 10
    const struct {
        int stars, level, xp;
    } cases[] = {
        {1, 25, 62},  {1, 26, 62},  {1, 76, 62},  {2, 25, 88},  {2, 26, 114}, {2, 50, 114},
        {2, 51, 138}, {2, 75, 138}, {2, 76, 164}, // x.5 to even
        {3, 25, 116}, {3, 26, 166}, {3, 50, 166}, {3, 51, 216}, {3, 75, 216}, {3, 76, 266},
    };
    for (const auto& c : cases) {
        t.SetStars("cookies", c.stars);
        // Set straight on the controller while the product pointer stays the same, so the level
        // has to be read at each call.
        t.controller->playerLevel.level = c.level;
        EXPECT_EQ(cookies->getExperience(), c.xp) << c.stars << " stars at level " << c.level;
    }
}

TEST(BakedItem, BakeTimeIsReducedAndTooShortOnesAreReported) {
    Rules t;
    // Authored at 600 seconds and cut by 120.
    EXPECT_EQ(t.Baked("cookies")->BakeTime(), 480);
    // Has to come before the shortbread call, which logs the very text looked for here.
    EXPECT_FALSE(Log::Contains("Bake time", LogLevel::Error));
    // The result is not clamped: a reduction longer than the authored time gives a negative number
    // as well as the error.
    EXPECT_EQ(t.Baked("shortbread")->BakeTime(), -20);
    EXPECT_TRUE(Log::Contains("Bake time of 'shortbread' is -20 seconds", LogLevel::Error));
}

// There are four recipes, three of them cookies. Steps without the unlocked filter count three per
// recipe, 4 x 3 = 12; with it the saved stars are summed, 2 + 1 + 5 = 8, and locked shortbread
// adds nothing. Undefined means all categories together.
TEST(BakedItem, RecipeCountsByCategory) {
    Rules t;
    t.SetStars("cookies", 2);
    t.SetStars("brownies", 1);
    t.SetStars("loaf", 5); // damaged: adds its stored value where star steps are counted
    using C = BakedItem::Categories;
    const struct {
        C category;
        bool unlockedOnly, steps;
        int expected;
    } cases[] = {
        {C::Undefined, false, false, 4}, {C::Undefined, false, true, 12}, {C::Undefined, true, false, 3},
        {C::Undefined, true, true, 8},   {C::Cookie, true, true, 3},      {C::Cookie, false, true, 9},
        {C::Donut, false, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BakedItem::NumberOfRecipes(c.category, c.unlockedOnly, c.steps), c.expected)
            << BakedItem::ToString(c.category) << " " << c.unlockedOnly << c.steps;
}

TEST(BakedItem, NextRecipeUpgradeFollowsTheHalfOfTheCategoryRule) {
    Rules t;
    using C = BakedItem::Categories;
    // Collects what the random choice can return. Were three candidates equally likely, 60 draws
    // would miss one of them with a chance of about 3 x (2/3)^60, less than one in ten billion. A
    // null result is entered as "none", so that it spoils the comparison instead of passing
    // unseen.
    auto draws = [&](C category) {
        std::set<std::string> seen;
        for (int i = 0; i < 60; ++i)
            if (const BakedItem* b = BakedItem::GetNextRecipeUpgrade(category)) seen.insert(b->hashName);
            else seen.insert("none");
        return seen;
    };
    // One of three cookie recipes unlocked: only locked ones may come (a second star waits for half).
    t.SetStars("cookies", 1);
    EXPECT_EQ(draws(C::Cookie), (std::set<std::string>{"brownies", "shortbread"}));
    // All unlocked, one with two stars: second stars may come, the third star waits.
    t.SetStars("brownies", 1);
    t.SetStars("shortbread", 2);
    // Shortbread alone at two stars is 1 of 3, less than half, so it is left out of the draw.
    EXPECT_EQ(draws(C::Cookie), (std::set<std::string>{"brownies", "cookies"}));
    // Two of three at two stars: third stars may come.
    t.SetStars("cookies", 2);
    // 2 of 3 is more than half. Brownies are still at one star and stay in the draw for their
    // second.
    EXPECT_EQ(draws(C::Cookie), (std::set<std::string>{"brownies", "cookies", "shortbread"}));

    for (const char* h : {"cookies", "brownies", "shortbread"}) t.SetStars(h, 3);
    // Ties the warnings checked below to the calls that follow, not to the draws above.
    Log::Clear();
    EXPECT_EQ(BakedItem::GetNextRecipeUpgrade(C::Cookie), nullptr);
    EXPECT_TRUE(Log::Contains("Unable to find applicable new recipe to unlock or upgrade!", LogLevel::Warning));
    EXPECT_EQ(BakedItem::GetNextRecipeUpgrade(C::Donut), nullptr);
    EXPECT_TRUE(Log::Contains("No items in category! (Donut)", LogLevel::Warning));
    EXPECT_NE(BakedItem::GetNextRecipeUpgrade(C::Undefined), nullptr) << "the loaf is still locked";
}

// Recipe steps name their ingredients by hash, so erasing the map entry leaves a step that finds
// nothing. The 2 cocoa at $1.00 drop out of the $6.00: 1.00 flour + 1.50 sugar + 1.50 eggs =
// $4.00.
TEST(BakedItem, MissingIngredientIsLoggedAndLeftOutOfTheCost) {
    Rules t;
    t.SetStars("cookies", 3);
    t.catalog->IngredientItems.erase("cocoa");
    Log::Clear();
    EXPECT_EQ(t.Cents(t.Baked("cookies")->getIngredientCost()), "$4.00");
    EXPECT_TRUE(Log::Contains("Unable to find item 'cocoa'", LogLevel::Error));
}

TEST(SnackItem, DescriptionShowsCents) {
    Rules t;
    EXPECT_EQ(t.catalog->FindFromHash<SnackItem>("water")->snackDesc(), "Sells for $1.25 each");
}

TEST(BakedItem, EveryOffsetStepMovesTheBatchPriceByExactlyOneCentUntilTheBand) {
    // Walks from the default price down to the lower bound and up to the upper one; in
    // single-precision steps the offset drifts, and a price shown twice or a cent
    // skipped is what the player sees of it.
    Rules t;
    const struct {
        int stars;
        int64_t lower, start, upper; // cents
    } cases[] = {{1, 220, 300, 320}, {2, 385, 600, 630}, {3, 660, 1150, 1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        const BakedItem* cookies = t.Baked("cookies");
        t.SetStars("cookies", c.stars);
        cookies->ClearOffset();
        // This first price call also stores the default offset. Without it the first step down
        // would start from 0, and one star would jump from $3.00 to $2.79.
        int64_t price = cookies->getPriceWithMarkup(false).TotalCents();
        ASSERT_EQ(price, c.start);
        for (int direction : {-1, +1}) {
            const int64_t bound = direction < 0 ? c.lower : c.upper;
            // The longest walk is three stars from $6.60 up to $12.00, 540 steps, so 1200 reach
            // the bound and go on pushing against it. The upward walk starts at the lower bound;
            // its first step shows at once only because the cut offset was stored, not the sum of
            // all the steps down.
            for (int step = 1; step <= 1200; ++step) {
                direction < 0 ? cookies->DecreaseOffset() : cookies->IncreaseOffset();
                const int64_t next = cookies->getPriceWithMarkup(false).TotalCents();
                const int64_t expected = direction < 0 ? std::max(bound, price - 1) : std::min(bound, price + 1);
                ASSERT_EQ(next, expected) << "step " << step << (direction < 0 ? " down" : " up");
                const float stored = t.store->GetFloat("PlayerPriceOffset_cookies");
                // The stored offset must itself stay on whole cents, here within a thousandth of a
                // cent, or a small drift would add up over hundreds of steps.
                EXPECT_NEAR(stored * 100.0f, std::nearbyint(stored * 100.0f), 1e-3f) << "whole cents at step " << step;
                // One piece of the dozen follows the batch, rounded to the nearest cent.
                EXPECT_EQ(cookies->getPriceWithMarkup(true).TotalCents(), int64_t(std::nearbyint(double(next) / 12)))
                    << "step " << step;
                price = next;
            }
            EXPECT_EQ(price, bound);
        }
    }
}
