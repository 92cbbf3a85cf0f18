/*
 * Drives the cookbook popup from opening it at an oven to the batch being baked, and reads the
 * result off labels, rows, pantry, ovens and the store. A test unlocks recipes with Begin, stocks
 * the pantry and then calls Open, which stands for tapping the oven. The chosen recipe, the chosen
 * oven and ui_update_code are statics of POPUP_CookBook, so a test steps a frame before it reads a
 * screen that has to follow a change. Baking is split in time: the ingredients leave at the tap,
 * the batch reaches the oven about a second later, and several tests act in between.
 */
#include <gtest/gtest.h>

#include "bakery/GuideIndicator.h"
#include "core/MainStateController.h"
#include "kitchen/IngredientBar.h"
#include "kitchen/CookBookFixture.h"
#include "platform/ui/Image.h"

namespace bakery::test {
namespace {

using Rows = std::vector<std::string>;

TEST(CookBook, ShowsTheSelectedRecipe) {
    CookBookSession s;
    s.Begin({"cookies", "cake"});
    s.SetStars("cookies", 2);
    s.Open();
    ASSERT_TRUE(s.Shown());
    // Begin names cookies first, yet cake heads the list, so the order given to Begin does not
    // decide the order of the rows.
    ASSERT_EQ(POPUP_CookBook::selectedItem(), s.Baked("cake")) << "the first listed recipe";
    POPUP_CookBook::SetSelected(s.Baked("cookies"));
    s.Frames(1);
    // Cookies at two stars: flour 4 x 0.25 + sugar 2 x 0.50 + eggs 1 x 0.50 = $2.50 of
    // ingredients, 75 + 2.50 + 5 minutes = 82.5, rounded to the even 82; 300 s less the
    // two minutes every bake is spared is 3 minutes.
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"Panel/TitleBar/Label", "Cookies"}, {"Panel/Makes", "x12"},      {"Panel/BakeTime", "3"},
        {"Panel/BakeTimeScale", "MIN"},      {"Panel/Experience", "+82"},
    };
    for (const auto& c : cases) EXPECT_EQ(s.Text(c.path), c.text) << c.path;
    const char* stars[] = {"kitchen_star_on", "kitchen_star_on", "kitchen_star_off"};
    // The star objects are numbered from 1, the array from 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            s.book->GetGameObject()->Find("Panel/Stars/Star" + std::to_string(i + 1))->GetComponent<Image>()->sprite,
            stars[i]);
    EXPECT_EQ(s.book->icon.Get()->sprite, s.Baked("cookies")->icon);
    // With an empty pantry each of flour, sugar and eggs goes to the top as its turn comes, which
    // leaves the recipe order reversed. The parentheses around the braces keep the macro from
    // splitting its arguments at their commas.
    EXPECT_EQ(s.IngredientRows(), (Rows{"eggs", "sugar", "flour"})) << "the two-star extra counts; all missing";
}

// Rows follow the recipe, except that a missing ingredient is put on top when it is reached. With
// 8, 3, 2, 1 in stock, flour and eggs keep their order, sugar goes above flour and butter above
// sugar: butter, sugar, flour, eggs. When flour alone is missing nothing seems to move, as it
// leads the recipe anyway.
TEST(CookBook, MissingIngredientsComeFirstTheLastMissingOnTop) {
    // The cake needs flour 8, sugar 4, eggs 2, butter 2, in that order.
    const struct {
        int32_t flour, sugar, eggs, butter;
        Rows rows;
        bool ready;
    } cases[] = {
        {8, 4, 2, 2, {"flour", "sugar", "eggs", "butter"}, true},
        {8, 3, 2, 1, {"butter", "sugar", "flour", "eggs"}, false},
        {0, 4, 9, 2, {"flour", "sugar", "eggs", "butter"}, false},
        {7, 0, 1, 0, {"butter", "eggs", "sugar", "flour"}, false},
    };
    for (const auto& c : cases) {
        CookBookSession s;
        s.Begin({"cake"});
        const std::pair<const char*, int32_t> stock[] = {
            {"flour", c.flour}, {"sugar", c.sugar}, {"eggs", c.eggs}, {"butter", c.butter}};
        // An ingredient with zero units is left out of the pantry altogether, so those cases cover
        // one it has never held.
        for (const auto& [hash, units] : stock)
            if (units > 0) s.Stock(hash, units);
        s.Open();
        EXPECT_EQ(s.IngredientRows(), c.rows) << c.flour << c.sugar << c.eggs << c.butter;
        EXPECT_EQ(s.Shows("Panel/Bake"), c.ready);
        EXPECT_EQ(s.Shows("Panel/NotReady"), !c.ready);
        // The first case completes this step and the second expects it open again, so completion
        // must not leak from one session into the next.
        EXPECT_EQ(GuideIndicator::isComplete("ingredients"), c.ready) << "the marker goes once all is there";
        EXPECT_EQ(s.Shows("Panel/Guide/Arrow"), !c.ready);
    }
}

// The brownies recipe names an ingredient without a catalog entry. It costs a warning but gets no
// row and no say in whether the recipe is ready, so three cocoa are enough and all three are used
// up.
TEST(CookBook, AnIngredientTheCatalogLacksIsWarnedAboutAndPassedOver) {
    CookBookSession s;
    s.Begin({"brownies"});
    s.Stock("cocoa", 3);
    s.Open();
    EXPECT_TRUE(Log::Contains("Ingredient 'ghost' not found in Catalog!", LogLevel::Warning));
    EXPECT_EQ(s.IngredientRows(), (Rows{"cocoa"}));
    ASSERT_TRUE(s.Shows("Panel/Bake")) << "what the catalog lacks cannot be missing";
    s.book->ButtonBakeSelected();
    s.engine.RunFor(1.1);
    EXPECT_EQ(s.Have("cocoa"), 0);
    EXPECT_EQ(s.ovens[0]->BakingItem(), s.Baked("brownies"));
}

TEST(CookBook, BuyingTheMissingIngredientShowsTheBakeButtonInTheNextFrame) {
    CookBookSession s;
    s.Begin({"cookies"});
    s.Stock("sugar", 2);
    s.Open();
    ASSERT_EQ(s.IngredientRows(), (Rows{"flour", "sugar"}));
    ASSERT_TRUE(s.Shows("Panel/NotReady"));
    // Each row object carries its ingredient's key as its name, so the path finds the flour row
    // wherever sorting has put it. Pressing it opens the shop on that ingredient.
    s.book->GetGameObject()->Find("Panel/Ingredients/Content/flour")->GetComponent<IngredientBar>()->ButtonPress();
    ASSERT_TRUE(s.shop->GetGameObject()->ActiveSelf());
    EXPECT_EQ(s.shop->selectedIngredient, s.Ingredient("flour"));
    s.shop->ButtonRegularBuy();
    // No frame has run since the purchase, so the cookbook still shows what it knew before it.
    EXPECT_FALSE(s.Shows("Panel/Bake")) << "not before the cookbook's next frame";
    s.Frames(1);
    EXPECT_TRUE(s.Shows("Panel/Bake"));
    EXPECT_FALSE(s.Shows("Panel/NotReady"));
    // Flour stood on top because it was missing and stands there now because the recipe starts
    // with it, so the rows read the same before and after.
    EXPECT_EQ(s.IngredientRows(), (Rows{"flour", "sugar"})) << "all there: recipe order";
    // The package adds 68 units to none, and four units make a cup: 68 / 4 = 17.
    EXPECT_EQ(LabelAt(s.book->GetGameObject(), "Panel/Ingredients/Content/flour/Have")->GetText(), "You have 17 CUPS");
}

// The cookbook open on cookies (flour 4, sugar 2) with that much in the pantry.
void OpenOnCookies(CookBookSession& s, int32_t flour, int32_t sugar) {
    s.Begin({"cookies"});
    s.Stock("flour", flour);
    s.Stock("sugar", sugar);
    s.Open();
    // A fatal assertion leaves only the function it stands in. The calling test goes on after a
    // failure here.
    ASSERT_TRUE(s.Shows("Panel/Bake"));
}

TEST(CookBook, BakingTakesTheIngredientsOnceAndTheOvenStartsASecondLater) {
    CookBookSession s;
    OpenOnCookies(s, 10, 5);
    // The counter is shared by the whole program, so it is compared with its value before the tap,
    // not with a fixed number.
    const int32_t counter = POPUP_CookBook::ui_update_code;
    // A second tap reaches the button while the popup closes.
    s.book->ButtonBakeSelected();
    s.book->ButtonBakeSelected();
    // One batch takes 4 flour and 2 sugar: 10 - 4 = 6 and 5 - 2 = 3. Had the second tap counted
    // too, 2 and 1 would be left.
    EXPECT_EQ(s.Have("flour"), 6);
    EXPECT_EQ(s.Have("sugar"), 3);
    EXPECT_GT(POPUP_CookBook::ui_update_code, counter);
    EXPECT_TRUE(GuideIndicator::isComplete("speedup"));
    EXPECT_TRUE(s.ovens[0]->isAvailable()) << "the batch goes in after its second";
    // 0.9 and then 0.2 more seconds fall on either side of the one-second delay, so neither check
    // hangs on the exact frame in which it ends.
    s.engine.RunFor(0.9);
    EXPECT_TRUE(s.Shown()) << "the popup leaves through its exit";
    EXPECT_EQ(s.ovens[0]->BakingItem(), nullptr);
    s.engine.RunFor(0.2);
    EXPECT_EQ(s.ovens[0]->BakingItem(), s.Baked("cookies"));
    // The store's keys count ovens from 1, so ovens[0] is saved under number 1.
    EXPECT_EQ(s.store->GetString(OvenItemKey(1), ""), "cookies");
    EXPECT_FALSE(s.Shown());
    EXPECT_EQ(s.Plays("woosh"), 1);

    s.Open(); // the oven is busy: its popup, not the cookbook
    EXPECT_FALSE(s.Shown());
}

// The ingredients are paid at the tap, so a start still waiting when the kitchen is left has to be
// carried out then. Dropping it with the scene would lose them.
TEST(CookBook, LeavingTheKitchenWithinTheSecondStillStartsTheBatch) {
    CookBookSession s;
    OpenOnCookies(s, 4, 2);
    s.book->ButtonBakeSelected();
    s.Frames(6);
    MainStateController::SharedInstance()->SetState("bakery");
    s.Frames(1);
    EXPECT_EQ(s.ovens[0]->BakingItem(), s.Baked("cookies")) << "the ingredients are gone, so the batch is in";
    EXPECT_EQ(s.store->GetString(OvenItemKey(1), ""), "cookies");
    EXPECT_EQ(s.Have("flour") + s.Have("sugar"), 0);
    // The original second runs out in here, and the batch has to come through that unchanged.
    s.engine.RunFor(2.0);
    EXPECT_EQ(s.ovens[0]->BakingItem(), s.Baked("cookies"));
}

// The batch is saved at the tap, in the same step that takes the ingredients, and not when the
// oven starts. Otherwise a restart in between would find neither the ingredients nor the batch.
TEST(CookBook, AGameStoppedWithinTheSecondKeepsTheBatchWithItsIngredients) {
    CookBookSession s;
    OpenOnCookies(s, 4, 2);
    s.book->ButtonBakeSelected();
    s.Frames(6);
    ASSERT_TRUE(s.ovens[0]->isStartPending());
    ASSERT_EQ(s.Have("flour") + s.Have("sugar"), 0);
    // What the save holds at the end of this frame is what a restart would find.
    EXPECT_EQ(s.store->GetString(OvenItemKey(1), ""), "cookies");
    // The full bake time is stored, since none of it has run yet. The default of -1 cannot pass
    // for a stored time.
    EXPECT_EQ(s.store->GetInt(OvenTimeKey(1), -1), s.Baked("cookies")->BakeTime());
}

// Baking is all or nothing: the oven, and the whole recipe against the pantry, must be checked
// before the first ingredient is taken. Each case breaks one condition, and the counts must come
// out untouched.
TEST(CookBook, ABakeThatCannotGoInTakesNothing) {
    enum class Obstacle { OvenBaking, StartPending, PantryEmptiedMeanwhile, TwoStepsOfOneIngredient, NoOven };
    const struct {
        Obstacle obstacle;
        const char* name;
        const char* recipe;
    } cases[] = {
        {Obstacle::OvenBaking, "oven baking", "cookies"},
        {Obstacle::StartPending, "another batch due", "cookies"},
        {Obstacle::PantryEmptiedMeanwhile, "pantry emptied", "cookies"},
        {Obstacle::TwoStepsOfOneIngredient, "eggs 1 + 1 with one egg", "loaf"},
        {Obstacle::NoOven, "oven gone", "cookies"},
    };
    for (const auto& c : cases) {
        CookBookSession s;
        s.Begin({c.recipe});
        s.Stock("flour", 6);
        s.Stock("sugar", 2);
        // The loaf asks for one egg in two separate steps. A single egg satisfies either step
        // alone, so only adding up the steps shows that one is lacking.
        s.Stock("eggs", c.obstacle == Obstacle::TwoStepsOfOneIngredient ? 1 : 2);
        s.Open();
        ASSERT_TRUE(s.Shown()) << c.name;
        switch (c.obstacle) {
        case Obstacle::OvenBaking:
            ASSERT_TRUE(s.ovens[0]->StartBaking(s.Baked("loaf")));
            // Waiting past the second puts the loaf into the oven. The next case leaves out the
            // wait, so there the loaf is still due when the bake is tried.
            s.engine.RunFor(1.1);
            break;
        case Obstacle::StartPending: ASSERT_TRUE(s.ovens[0]->StartBaking(s.Baked("loaf"))); break;
        case Obstacle::PantryEmptiedMeanwhile:
            // Sugar drops from 2 to 1 where cookies need 2, and it does so after the cookbook was
            // opened with enough.
            s.pantry->Remove(std::make_shared<InventoryItem>(s.Ingredient("sugar"), 1), false, 0);
            break;
        case Obstacle::TwoStepsOfOneIngredient:
            EXPECT_TRUE(s.Shows("Panel/NotReady")) << "each step alone is there, both together are not";
            break;
        case Obstacle::NoOven: POPUP_CookBook::selectedOven.Reset(); break;
        }
        // Counted after the obstacle is in place, because removing the sugar changes the stock
        // itself.
        const int32_t flour = s.Have("flour"), sugar = s.Have("sugar"), eggs = s.Have("eggs");
        // Called directly, so the bake is tried even where the popup does not offer its button.
        s.book->ButtonBakeSelected();
        s.engine.RunFor(1.1);
        EXPECT_EQ(s.Have("flour"), flour) << c.name;
        EXPECT_EQ(s.Have("sugar"), sugar) << c.name;
        EXPECT_EQ(s.Have("eggs"), eggs) << c.name;
        // The oven may rightly hold the loaf from the setup, so the check only rules out the
        // recipe that was refused.
        EXPECT_NE(s.ovens[0]->BakingItem(), s.Baked(c.recipe)) << c.name;
        EXPECT_TRUE(s.Shown()) << c.name << ": nothing happened, so the cookbook stays";
        if (c.obstacle == Obstacle::PantryEmptiedMeanwhile) {
            EXPECT_TRUE(s.Shows("Panel/NotReady")) << c.name;
        }
    }
}

TEST(CookBook, TheSelectionOutlivesAShowingButNotTheScene) {
    CookBookSession s;
    s.Begin({"cake", "cookies"});
    s.Open();
    s.Row("cookies")->ButtonPress();
    s.book->ButtonClosePopup();
    s.engine.RunFor(1.1);
    ASSERT_FALSE(s.Shown());
    s.Open();
    EXPECT_EQ(s.Text("Panel/TitleBar/Label"), "Cookies");
    // Opening at the oven sets selectedOven again, so the second showing points at the same oven.
    EXPECT_EQ(POPUP_CookBook::selectedOven.Get(), s.ovens[0]);

    // A cookbook made for a new scene starts with nothing chosen, so its list picks
    // the first recipe again.
    s.Place("CookBookPopup");
    EXPECT_EQ(POPUP_CookBook::selectedItem(), s.Baked("cake"));
    EXPECT_EQ(POPUP_CookBook::selectedOven.Get(), nullptr);
}

} // namespace
} // namespace bakery::test

namespace bakery::test {
namespace {

// An oven's door has three answers: the cookbook when it is free, nothing while a batch is due,
// and the baking popup once it bakes. isAvailable alone cannot tell the first two apart, as it
// still answers true during the wait.
TEST(CookBook, TheDoorOfAnOvenWithABatchDueOpensNothing) {
    CookBookSession s;
    s.Begin({"cookies"});
    ASSERT_TRUE(s.ovens[0]->StartBaking(s.Baked("cookies")));
    s.Open();
    EXPECT_FALSE(s.Shown()) << "the oven is taken for the coming second";
    EXPECT_FALSE(s.baking->GetGameObject()->ActiveSelf());
    s.engine.RunFor(1.0);
    s.Open();
    EXPECT_FALSE(s.Shown());
    EXPECT_TRUE(s.baking->GetGameObject()->ActiveSelf()) << "baking now: its own popup";
}

} // namespace
} // namespace bakery::test
