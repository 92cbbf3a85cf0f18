/*
 * Drives the cookbook popup through its category tabs and checks the three things a press must
 * keep in step: the category held by the recipe list, the lit state of the tabs and the rows on
 * show. Presses go through the session, which then runs frames, because the list and the tab
 * animation catch up only after the press itself. Later tests cover the clearing of the filter
 * while the popup closes and the connection table that maps a tab to a category. The last test
 * presses a category button on its own, outside the popup.
 */
#include <gtest/gtest.h>

#include "kitchen/CookBookFixture.h"
#include "kitchen/RecipeCategoryButton.h"
#include "kitchen/TabController.h"

namespace bakery::test {
namespace {

using Categories = BakedItem::Categories;
using Rows = std::vector<std::string>;

// A tab press as the player makes it: the press, then the frames in which the tab
// lights up (its animation calls ButtonSound) and the list rebuilds.
void Press(CookBookSession& s, const std::string& tab, bool suppressAudio = false) {
    s.Tab(tab)->ButtonPress(suppressAudio);
    s.Frames(3);
}

TEST(CookBookTabs, ATabFiltersTheListAndPressingItAgainClearsTheFilter) {
    const struct {
        std::vector<std::pair<const char*, bool>> presses; // tab, suppressAudio
        Categories category;
        std::vector<const char*> lit;
        int clicks;
    } cases[] = {
        {{{"Cookie", false}}, Categories::Cookie, {"Cookie"}, 1},
        {{{"Cookie", false}, {"Cookie", false}}, Categories::Undefined, {}, 2},
        {{{"Cookie", false}, {"Cookie", true}}, Categories::Undefined, {}, 1},
        {{{"Cookie", false}, {"Bread", false}}, Categories::Bread, {"Bread"}, 2},
        {{{"Bread", true}}, Categories::Bread, {"Bread"}, 0},
    };
    // Each case gets a fresh session, so the click count and the selected tab start from nothing.
    for (const auto& c : cases) {
        CookBookSession s;
        s.Begin({"cookies", "brownies", "loaf", "cake"});
        s.Open();
        for (const auto& [tab, quiet] : c.presses) Press(s, tab, quiet);
        const std::string what = std::to_string(c.presses.size()) + " presses, ending on " + c.presses.back().first;
        EXPECT_EQ(s.list->category, c.category) << what;
        // All tabs are checked, not just the pressed one, so a tab left lit after a switch from
        // Cookie to Bread fails here.
        for (const Ref<TabButton>& tab : POPUP_CookBook::tabs) {
            const std::string name = tab.Get()->GetGameObject()->name;
            const bool lit = std::find(c.lit.begin(), c.lit.end(), name) != c.lit.end();
            EXPECT_EQ(tab.Get()->isSelected(), lit) << what << ": " << name;
            EXPECT_EQ(tab.Get()->GetGameObject()->Find("Lit")->ActiveSelf(), lit) << what << ": " << name;
        }
        // Only presses without suppressAudio count: Cookie pressed aloud and then quietly gives 1
        // click, though both presses change the filter.
        EXPECT_EQ(s.Plays("click"), c.clicks) << what;
    }
}

TEST(CookBookTabs, TheFilterDecidesTheRows) {
    CookBookSession s;
    s.Begin({"cookies", "brownies", "loaf", "cake"});
    s.Open();
    EXPECT_EQ(s.RecipeRows(), (Rows{"cake", "cookies", "brownies", "loaf", "RecipeRowEmpty"}));
    Press(s, "Cookie");
    // Short lists are padded to five rows, so two cookies leave three empty ones. A filter that
    // matches nothing gets no padding at all, only the NoRecipes notice.
    EXPECT_EQ(s.RecipeRows(), (Rows{"cookies", "brownies", "RecipeRowEmpty", "RecipeRowEmpty", "RecipeRowEmpty"}));
    Press(s, "Muffin");
    EXPECT_EQ(s.RecipeRows(), Rows{});
    EXPECT_TRUE(s.Shows("Panel/Recipes/NoRecipes"));
    EXPECT_EQ(s.Text("Panel/TitleBar/Label"), "Layer Cake") << "the recipe chosen stays chosen";
}

TEST(CookBookTabs, ClosingTheCookbookClearsTheFilter) {
    CookBookSession s;
    s.Begin({"cookies", "loaf"});
    s.Open();
    Press(s, "Bread");
    ASSERT_EQ(s.list->category, Categories::Bread);
    s.book->ButtonClosePopup();
    s.engine.RunFor(0.3);
    EXPECT_TRUE(s.Tab("Bread")->isSelected()) << "not before the popup is on its way out";
    // The clearing falls between 0.3 and 0.5 seconds after the close, while the popup is still
    // leaving; by 1.1 seconds it is hidden.
    s.engine.RunFor(0.2);
    EXPECT_FALSE(s.Tab("Bread")->isSelected());
    EXPECT_EQ(s.list->category, Categories::Undefined);
    EXPECT_EQ(s.Plays("woosh"), 1);
    EXPECT_EQ(s.Plays("click"), 1) << "clearing on the way out makes no click";
    s.engine.RunFor(0.6);
    EXPECT_FALSE(s.Shown());
    s.Open();
    // Without a filter loaf is the second row. Had the Bread filter survived the reopening, loaf
    // would be the first.
    EXPECT_EQ(s.RecipeRows()[1], "loaf");
}

TEST(CookBookTabs, AConnectionDecidesTheCategoryOfItsTab) {
    CookBookSession s;
    s.Begin({"cookies"});
    s.Open();
    auto* controller = POPUP_CookBook::tabController.Get();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->recipeList.Get(), s.list);
    // The first selected tab in connection order wins; a tab without one filters nothing.
    controller->tabConnections = {{Ref<TabButton>(s.Tab("Pies")), Categories::Donut},
                                  {Ref<TabButton>(s.Tab("Cake")), Categories::Cake}};
    // The category comes from the connection and not from the name of the tab: Pies yields Donut.
    // Bread has no connection here, so selecting it leaves the list at Undefined.
    Press(s, "Cake");
    EXPECT_EQ(s.list->category, Categories::Cake);
    Press(s, "Pies");
    EXPECT_EQ(s.list->category, Categories::Donut);
    Press(s, "Bread");
    EXPECT_EQ(s.list->category, Categories::Undefined);
}

TEST(RecipeCategoryButton, APressRunsItsActions) {
    CookBookSession s;
    s.Begin({});
    GameObject* o = s.scene.CreateObject("Choice");
    auto* button = o->AddComponent<RecipeCategoryButton>();
    button->category = Categories::Pies;
    std::vector<Categories> chosen;
    // The listener reads the category at the moment of the press, so two presses must append Pies
    // twice.
    auto listener = button->OnPressEvent.Add([&] { chosen.push_back(button->category); });
    button->ButtonPress();
    button->ButtonPress();
    EXPECT_EQ(chosen, (std::vector<Categories>{Categories::Pies, Categories::Pies}));
}

} // namespace
} // namespace bakery::test
