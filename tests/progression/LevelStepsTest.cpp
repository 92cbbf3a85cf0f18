/*
 * Drives the level and recipe popups through a LevelSession: steps bought past the top level, the
 * announcements that follow a new recipe, and the popups that show a recipe's stars and the
 * category shares. Each test begins with a level, a star map and cash, presses buttons or chooses
 * a category, and reads the result from label texts, sprites and the count of unlocked star
 * levels. Popups come and go over time, so the order of choices and engine.RunFor calls is part of
 * what is tested. A bought step goes through the catch-up button, then PAY, then a choice, and the
 * money leaves at the choice.
 */
#include <gtest/gtest.h>

#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "progression/LevelFixture.h"

namespace bakery::test {
namespace {

using Categories = BakedItem::Categories;

// 35 cakes (105 star levels), so steps beyond level 100 exist: 33 at three stars and
// one at one star make 100, the last cake is locked.
std::string TopLevelCatalog() {
    std::string cakes;
    // Names run from cake0 to cake34; the comma goes before each entry but the first, so the list
    // stays valid JSON.
    for (int i = 0; i < 35; ++i)
        cakes += std::string(i ? "," : "") + R"({"hashName": "cake)" + std::to_string(i) +
                 R"(", "itemName": "Cake", "category": "Cake", "slotType": "Cake"})";
    return R"({"bakedItemsUnlockedAtStart": [], "ingredientItems": [], "snackItems": [], "upgrades": [], "bakedItems": [)" +
           cakes + "]}";
}

struct TopLevel : LevelSession {
    // Cash is given in cents: 24999 reads "$249.99".
    explicit TopLevel(int64_t cash) {
        catalogText = TopLevelCatalog();
        std::map<std::string, int> stars;
        // 33 cakes at three stars make 99 and cake33 adds one, so 100 star levels meet level 100
        // and no free step is owed. cake34 is left out of the map and stays locked.
        for (int i = 0; i < 33; ++i) stars["cake" + std::to_string(i)] = 3;
        stars["cake33"] = 1;
        Begin(100, stars, cash);
    }
    std::string Cash() const { return controller->playerMoney.getMoneyString(true); }
    // The catch-up question, answered with "PAY".
    void Pay() {
        // Leaves the level-up popup open if the cash covers the price. Nothing has been taken at
        // that point, so a test can still change the cash before it chooses.
        display->PressedRecipeCatchUp();
        EXPECT_EQ(PopupTitle(), "Unlock Recipe?");
        EXPECT_EQ(PopupText(), "\nWould you like to level up a recipe category?\n\nCosts: $250.00");
        PressPopup("ButtonR");
    }
};

TEST(PayForLevelUp, TooLittleCashSaysSoAfterAMomentAndEnoughOpensThePopupWithoutChargingYet) {
    {
        // One cent short of the 25000 needed, which is why the message has to name $0.01.
        TopLevel s(24999);
        EXPECT_TRUE(s.CatchUpShown());
        s.display->PressedRecipeCatchUp();
        ButtonAt(s.popups->Find("Panel"), "ButtonR")->Click();
        // The message is still absent 0.7 s after the press and there at 0.9 s, so shortening the
        // first wait or lengthening it past the delay would test nothing.
        s.engine.RunFor(0.7);
        EXPECT_NE(s.PopupTitle(), "Not enough money!");
        s.engine.RunFor(0.2);
        EXPECT_EQ(s.PopupTitle(), "Not enough money!");
        EXPECT_NE(s.PopupText().find("$0.01"), std::string::npos) << s.PopupText();
        EXPECT_FALSE(s.LevelUpShown());
        EXPECT_EQ(s.Cash(), "$249.99");
    }
    TopLevel s(25000);
    s.Pay();
    ASSERT_TRUE(s.LevelUpShown());
    EXPECT_EQ(s.Cash(), "$250.00") << "nothing is charged before a recipe rises";
    s.Choose(Categories::Cake);
    EXPECT_EQ(s.Cash(), "$0.00");
    EXPECT_EQ(s.Unlocked(), 101);
    // After 0.1 s the popup is still on its way out and can receive a choice; the count must not
    // go on to 102.
    s.engine.RunFor(0.1);
    s.Choose(Categories::Cake);
    EXPECT_EQ(s.Unlocked(), 101) << "a tap during the exit raises nothing";
    EXPECT_EQ(s.Cash(), "$0.00");
}

TEST(PayForLevelUp, NoChargeWithoutARiseWhateverEndsTheShowing) {
    // A category with nothing to raise keeps the popup open and charges nothing; the
    // popup hidden by leaving the scene, or a direct choice without paying, neither.
    {
        TopLevel s(30000);
        s.Pay();
        s.Choose(Categories::Pies);
        EXPECT_TRUE(s.LevelUpShown());
        EXPECT_EQ(s.Cash(), "$300.00");
        // Deactivating the object ends the showing without a choice, so a charge made on closing
        // would show up here.
        s.levelUp->GetGameObject()->SetActive(false);
        EXPECT_EQ(s.Cash(), "$300.00");
    }
    TopLevel unpaid(30000);
    // Opens the popup without going through PAY. With 100 star levels at level 100 there is no
    // free step, so the choice must leave both count and cash alone.
    unpaid.display->DisplayLevelUp();
    unpaid.Choose(Categories::Cake);
    EXPECT_EQ(unpaid.Unlocked(), 100) << "a step beyond the top level is bought first";
    EXPECT_EQ(unpaid.Cash(), "$300.00");
}

TEST(PayForLevelUp, ThePurchaseIsOneStepAndCashSpentMeanwhileStopsIt) {
    TopLevel s(30000);
    s.Pay();
    // $300.00 was enough when PAY was pressed, but $200.00 is left at the choice. The price
    // therefore has to be checked again there, and neither the rise nor the charge may happen
    // alone.
    s.controller->playerMoney.takeMoney(100, 0); // spent elsewhere while the popup was open
    s.Choose(Categories::Cake);
    EXPECT_EQ(s.Unlocked(), 100);
    EXPECT_EQ(s.Cash(), "$200.00");
    s.engine.RunFor(0.9);
    EXPECT_EQ(s.PopupTitle(), "Not enough money!");
    // A refused purchase must not stay pending, or a later choice could take a step nobody paid
    // for.
    EXPECT_FALSE(s.display->PaidStepPending());
}

TEST(UI_Level, TheCatchUpButtonHidesWhenEveryRecipeHasThreeStars) {
    LevelSession s;
    // Six recipes at three stars make 18 star levels. Level 100 would allow more, but nothing is
    // left to raise, so the button hides and a direct press does nothing.
    s.Begin(100, {{"cake_a", 3}, {"cake_b", 3}, {"cake_c", 3}, {"cake_d", 3}, {"cookie_a", 3}, {"bread_a", 3}});
    EXPECT_FALSE(s.CatchUpShown());
    s.display->PressedRecipeCatchUp();
    s.engine.RunFor(0.1);
    EXPECT_FALSE(s.LevelUpShown());
    EXPECT_EQ(s.PopupTitle(), "");
}

TEST(UI_Level, TheNewLevelsUpgradesAndOpenSnacksAreAnnouncedAfterTheNewRecipe) {
    // The fridge and basket flags decide which snacks are open: at level 7 the fridge alone brings
    // Water, the basket adds Chips, and neither brings none. One entry gets a singular title and
    // its own description, several get a bulleted list, and an empty title means no such popup.
    const struct {
        int level;
        bool fridge, basket;
        const char *upgradeTitle, *upgradeText, *snackTitle, *snackText;
    } cases[] = {
        {7, true, false, "New Upgrades Available!", "\n* Mixer\n* Sign\n\n", "New Snack Available!",
         "\n- Water -\nSells for $1.25 each"},
        {7, true, true, "New Upgrades Available!", "\n* Mixer\n* Sign\n\n", "New Snacks Available!",
         "\n* Water\n* Chips\n\n"},
        {8, true, true, "New Upgrade Available!", "\n- Awning -\nShade outside", "", ""},
        {7, false, false, "New Upgrades Available!", "\n* Mixer\n* Sign\n\n", "", ""},
        {9, true, false, "", "", "New Snack Available!", "\n- Juice -\nSells for $3.00 each"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.fridge ? " fridge" : "") + (c.basket ? " basket" : ""));
        LevelSession s;
        s.Begin(c.level - 1, {{"cake_a", 1}}, 50000, 0);
        // The owned upgrades are written before the experience is added, so they are in the store
        // when the announcements are put together.
        if (c.fridge) s.store->SetInt("PlayerUpgradefridge", 1);
        if (c.basket) s.store->SetInt("PlayerUpgradebasket", 1);
        s.level().AddXP(Level::xpCap(c.level));
        s.Choose(Categories::Cake);
        // The new recipe appears about a second after the choice, so 1.1 s is just late enough.
        s.engine.RunFor(1.1);
        ASSERT_TRUE(s.NewRecipeShown());
        ButtonAt(s.newRecipe->GetGameObject(), "Panel/Okay")->Click();
        // The next popup waits for the recipe popup to leave: nothing at 1.4 s after Okay, the
        // first announcement by 1.6 s.
        s.engine.RunFor(1.4);
        EXPECT_EQ(s.PopupTitle(), "");
        s.engine.RunFor(0.2);
        EXPECT_FALSE(s.NewRecipeShown());
        // Upgrades come first, and ButtonR makes way for the snacks. Without upgrades the snack
        // popup is already the one showing; with an empty snack title the checks below prove that
        // nothing follows.
        if (*c.upgradeTitle) {
            EXPECT_EQ(s.PopupTitle(), c.upgradeTitle);
            EXPECT_EQ(s.PopupText(), c.upgradeText);
            s.PressPopup("ButtonR");
        }
        EXPECT_EQ(s.PopupTitle(), c.snackTitle);
        EXPECT_EQ(s.PopupText(), c.snackText);
    }
}

TEST(POPUP_NewRecipe, StarsAndKindFollowTheRaisedStarLevel) {
    // The price is for one piece: at one star a batch of four costs $1.50, and 1.50 / 4 = 0.375
    // shows as $0.38. Zero stars still reads as a new recipe, and five is treated like three.
    const struct {
        int stars;
        const char* kind;
        bool lit[3];
        const char* each;
    } cases[] = {
        {0, "New Cake Recipe!", {false, false, false}, "$0.25"},
        {1, "New Cake Recipe!", {true, false, false}, "$0.38"},
        {2, "Improved 2 Star Recipe!", {true, true, false}, "$0.42"},
        {3, "Improved 3 Star Recipe!", {true, true, true}, "$0.48"},
        {5, "Improved 3 Star Recipe!", {true, true, true}, "$0.48"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        LevelSession s;
        s.Begin(10, {{"cake_a", c.stars}});
        s.newRecipe->Init(s.Baked("cake_a"));
        GameObject* popup = s.newRecipe->GetGameObject();
        EXPECT_EQ(s.Text(popup, "Panel/Ribbon/Kind"), c.kind);
        EXPECT_EQ(s.Text(popup, "Panel/Makes"), "4");
        EXPECT_EQ(s.Text(popup, "Panel/SellsFor"), c.each) << "one piece of four";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(popup->Find("Panel/Stars/Star" + std::to_string(i + 1))->GetComponent<Image>()->sprite,
                      c.lit[i] ? "kitchen_star_on" : "kitchen_star_off")
                << i;
    }
}

TEST(POPUP_LevelUp, EachCategoryBarShowsTheShareOfItsStarLevelsUnlocked) {
    LevelSession s;
    s.Begin(10, {{"cake_a", 3}, {"cake_b", 1}, {"cookie_a", 2}});
    s.display->DisplayLevelUp();
    // A share is stars held over three per recipe: cakes have 3 + 1 of 4 x 3, the single cookie 2
    // of 3. Pies have no recipes at all, so their share must come out as 0 and not as a division
    // by zero.
    const struct {
        const char* bar;
        float fill;
    } cases[] = {
        {"BarCake", 4.0f / 12}, {"BarCookies", 2.0f / 3}, {"BarBread", 0}, {"BarPies", 0}, {"BarSpecialty", 0}};
    GameObject* popup = s.levelUp->GetGameObject();
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(popup->Find(std::string("Panel/") + c.bar + "/Fill")->GetComponent<Image>()->GetFillAmount(),
                        c.fill)
            << c.bar;
    EXPECT_EQ(popup->Find("Panel/BarPies")->GetComponent<Image>()->sprite, "level_category_back");
    // Compares a category without recipes to one with some, so an empty category may not get a
    // different caption style.
    EXPECT_EQ(LabelAt(popup, "Panel/Pies/Label")->GetOutlineColor(),
              LabelAt(popup, "Panel/Cake/Label")->GetOutlineColor())
        << "all eight captions alike";
}

} // namespace
} // namespace bakery::test
