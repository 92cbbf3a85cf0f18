/*
 * Checks the recipe list inside the cookbook: which rows it shows, their order, and when rows and
 * order are brought up to date. The order is settled by bakery stock when the list opens and then
 * held, while the rows' contents follow POPUP_CookBook::ui_update_code at the next frame. The
 * unlocked recipes are kept in a static list, which has to be emptied before a newly unlocked one
 * can appear.
 */
#include <gtest/gtest.h>

#include "kitchen/CookBookFixture.h"
#include "platform/ui/Image.h"

namespace bakery::test {
namespace {

using Rows = std::vector<std::string>;

// Placeholders fill up to five rows, so two recipes get three and five or more get none. An empty
// list is the exception: it gets no placeholders but the NoRecipes notice instead.
TEST(RecipeList, ShortListsArePaddedToFiveRows) {
    const struct {
        std::vector<std::string> unlocked;
        int32_t recipes, placeholders;
    } cases[] = {
        {{}, 0, 0},
        {{"cake", "loaf"}, 2, 3},
        {{"cake", "cookies", "loaf", "muffins", "donuts"}, 5, 0},
        {{"cake", "cookies", "brownies", "loaf", "muffins", "donuts", "pie"}, 7, 0},
    };
    for (const auto& c : cases) {
        CookBookSession s;
        s.Begin(c.unlocked);
        s.Open();
        int32_t recipes = 0, placeholders = 0;
        // The conditional yields one of the two counters itself, not a copy, so the increment
        // lands in the one chosen.
        for (const std::string& name : s.RecipeRows()) (name == "RecipeRowEmpty" ? placeholders : recipes)++;
        EXPECT_EQ(recipes, c.recipes) << c.unlocked.size();
        EXPECT_EQ(placeholders, c.placeholders) << c.unlocked.size();
        EXPECT_EQ(s.Shows("Panel/Recipes/NoRecipes"), c.recipes == 0) << c.unlocked.size();
    }
}

// The first order comes from stocks of 0 muffins, 2 donuts and 5 cookies. Nine muffins added while
// the list is open change the count in their row but not its place; only the next showing sorts
// again, to 2, 5, 9. Rows therefore do not jump about under the player's finger.
TEST(RecipeList, SortsByBakeryStockFewestFirstOncePerShowing) {
    CookBookSession s;
    s.Begin({"cookies", "muffins", "donuts"});
    ASSERT_TRUE(s.bakeryInv->Add(s.Baked("cookies"), 5, false));
    ASSERT_TRUE(s.bakeryInv->Add(s.Baked("donuts"), 2, false));
    s.Open();
    EXPECT_EQ(s.RecipeRows(), (Rows{"muffins", "donuts", "cookies", "RecipeRowEmpty", "RecipeRowEmpty"}));

    // While the list stays open the order holds, whatever the stock does.
    ASSERT_TRUE(s.bakeryInv->Add(s.Baked("muffins"), 9, false));
    // Raising the counter by hand asks for a refresh, which must redraw the rows without sorting
    // them.
    ++POPUP_CookBook::ui_update_code;
    s.Frames(2);
    EXPECT_EQ(s.RecipeRows()[0], "muffins");
    EXPECT_EQ(LabelAt(s.Row("muffins")->GetGameObject(), "Stock/Count")->GetText(), "x9")
        << "the rows themselves refresh";

    s.book->ButtonClosePopup();
    s.engine.RunFor(1.1);
    s.Open();
    EXPECT_EQ(s.RecipeRows(), (Rows{"donuts", "cookies", "muffins", "RecipeRowEmpty", "RecipeRowEmpty"}));
}

TEST(RecipeList, RowsShowTheirRecipeAndTheSelection) {
    CookBookSession s;
    s.Begin({"cookies", "loaf"});
    s.SetStars("loaf", 3);
    ASSERT_TRUE(s.bakeryInv->Add(s.Baked("cookies"), 1234, false));
    s.Open();
    ASSERT_EQ(POPUP_CookBook::selectedItem(), s.Baked("loaf")) << "the first row, with the least stock";
    // Cookies: $2.00 of ingredients, $2.80 at one star, brought to the authored $2.40,
    // $0.20 a cookie. The loaf at three stars: $2.50 of ingredients marked up 80% to $4.50.
    const struct {
        const char* hash;
        const char* price;
        const char* each;
        const char* stock;
        int32_t stars;
        bool selected;
    } cases[] = {
        {"cookies", "$0.20", "EA. (x12)", "x1,234", 1, false},
        {"loaf", "$4.50", "EA. (x1)", "x0", 3, true},
    };
    for (const auto& c : cases) {
        RecipeBar* row = s.Row(c.hash);
        ASSERT_NE(row, nullptr) << c.hash;
        EXPECT_EQ(row->assignedBakedItem, s.Baked(c.hash));
        EXPECT_EQ(row->titleText.Get()->GetText(), s.Baked(c.hash)->itemName);
        EXPECT_EQ(row->priceText.Get()->GetText(), c.price) << c.hash;
        EXPECT_EQ(row->eachText.Get()->GetText(), c.each) << c.hash;
        EXPECT_EQ(row->quantityStockedText.Get()->GetText(), c.stock) << c.hash;
        const Image* stars[] = {row->star1.Get(), row->star2.Get(), row->star3.Get()};
        // Stars light up from the left: the first c.stars are on, the rest off.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stars[i]->sprite, i < c.stars ? "kitchen_star_on" : "kitchen_star_off") << c.hash << i;
        EXPECT_EQ(row->BG_Selected.Get()->ActiveSelf(), c.selected) << c.hash;
        EXPECT_EQ(row->BG_Unselected.Get()->ActiveSelf(), !c.selected) << c.hash;
    }

    s.Row("cookies")->ButtonPress();
    EXPECT_EQ(POPUP_CookBook::selectedItem(), s.Baked("cookies"));
    // The selection changes with the press itself, but the highlight and the title follow in the
    // next frame.
    s.Frames(1);
    EXPECT_TRUE(s.Row("cookies")->BG_Selected.Get()->ActiveSelf());
    EXPECT_FALSE(s.Row("loaf")->BG_Selected.Get()->ActiveSelf());
    EXPECT_EQ(s.Text("Panel/TitleBar/Label"), "Cookies");
    EXPECT_EQ(s.RecipeRows()[0], "loaf") << "choosing does not reorder";
}

TEST(RecipeList, AnUnlockedRecipeJoinsAtTheNextRefresh) {
    CookBookSession s;
    s.Begin({"cookies"});
    s.Open();
    ASSERT_EQ(s.RecipeRows()[0], "cookies");
    // What the level display does when it unlocks a recipe.
    s.SetStars("muffins", 1);
    // Emptying the static list makes the next refresh collect the unlocked recipes anew, and
    // raising the counter brings that refresh about. Both are needed for the muffins to show.
    RecipeList::unlockedRecipeList.clear();
    ++POPUP_CookBook::ui_update_code;
    s.Frames(1);
    // The new recipe takes the place of a placeholder, so the list still has five rows.
    EXPECT_EQ(s.RecipeRows(), (Rows{"cookies", "muffins", "RecipeRowEmpty", "RecipeRowEmpty", "RecipeRowEmpty"}));
    EXPECT_EQ(RecipeList::unlockedRecipeList.size(), 2u);
}

} // namespace
} // namespace bakery::test
