#include <gtest/gtest.h>

#include "platform/system/Log.h"
#include "progression/LevelFixture.h"

namespace bakery::test {
namespace {

using Categories = BakedItem::Categories;

TEST(UI_Level, LabelsAndBarFollowTheLevelAndTheTopLevelReadsMax) {
    const struct {
        int level, experience;
        const char *levelText, *xpText;
        float fill;
    } cases[] = {
        {49, 1234, "49", "1,234 / 1,700", 1234.0f / 1700},
        {1, 0, "1", "0 / 100", 0},
        {100, 0, "100", "MAX LEVEL", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LevelSession s;
        s.Begin(c.level, {}, 50000, c.experience);
        EXPECT_EQ(s.Text(s.bar, "Badge/Level"), c.levelText);
        EXPECT_EQ(s.Text(s.bar, "Tab/Bar/Text"), c.xpText);
        EXPECT_FLOAT_EQ(s.display->xpBar->GetFillAmount(), c.fill);
    }
    // Experience that stays below the cap moves the bar without a popup.
    LevelSession s;
    s.Begin(1, {});
    s.level().AddXP(40);
    EXPECT_EQ(s.Text(s.bar, "Tab/Bar/Text"), "40 / 100");
    EXPECT_FLOAT_EQ(s.display->xpBar->GetFillAmount(), 0.4f);
    EXPECT_FALSE(s.LevelUpShown());
}

TEST(UI_Level, ALevelUpOpensThePopupAChoiceRaisesOneRecipeAndTheNewRecipeFollowsASecondLater) {
    LevelSession s;
    s.Begin(1, {{"cookie_a", 1}}, 50000, 90);
    s.level().AddXP(260); // 350 experience: level 2 (100) and 3 (150), one popup for both
    EXPECT_EQ(s.level().level, 3);
    EXPECT_EQ(s.Text(s.bar, "Badge/Level"), "3");
    ASSERT_TRUE(s.LevelUpShown());
    EXPECT_EQ(s.Text(s.levelUp->GetGameObject(), "Panel/Ribbon/Reached"), "You Reached Level 3");

    s.store->SetFloat("PlayerPriceOffset_bread_a", -5.0f);
    s.Choose(Categories::Bread);
    EXPECT_EQ(s.Stars("bread_a"), 1);
    EXPECT_EQ(s.Unlocked(), 2);
    // Its own offset is gone: the default one (no authored price: the lower bound) is back.
    EXPECT_FLOAT_EQ(s.store->GetFloat("PlayerPriceOffset_bread_a", -1), -0.3f);
    EXPECT_TRUE(s.CatchUpShown()) << "one step still owed";
    s.engine.RunFor(0.9);
    EXPECT_FALSE(s.NewRecipeShown());
    EXPECT_FALSE(s.LevelUpShown()) << "the level-up popup has played its exit";
    s.engine.RunFor(0.2);
    ASSERT_TRUE(s.NewRecipeShown());
    EXPECT_EQ(s.Text(s.newRecipe->GetGameObject(), "Panel/Ribbon/Kind"), "New Bread Recipe!");
    EXPECT_EQ(s.Text(s.newRecipe->GetGameObject(), "Panel/Title"), "Bread A");

    // The catch-up button opens the popup again for the step still owed, then goes.
    s.display->PressedRecipeCatchUp();
    ASSERT_TRUE(s.LevelUpShown());
    s.Choose(Categories::Cake);
    EXPECT_EQ(s.Unlocked(), 3);
    EXPECT_FALSE(s.CatchUpShown());
}

TEST(UI_Level, AChoiceOnlyTakesAStepThePlayersLevelAllowsAndAnEmptyCategoryKeepsThePopupOpen) {
    const struct {
        const char* name;
        int level;
        std::map<std::string, int> stars;
        Categories category;
        bool closes;
        int unlockedAfter;
        bool announced;
        const char* warning;
    } cases[] = {
        // No step owed: the popup offers no category to choose.
        {"nothing owed", 5, {{"cake_a", 3}, {"cake_b", 2}}, Categories::Cake, false, 5, false, nullptr},
        {"one owed", 6, {{"cake_a", 3}, {"cake_b", 2}}, Categories::Cake, true, 6, true, nullptr},
        {"no pies at all", 6, {{"cake_a", 3}}, Categories::Pies, false, 3, false, "No items in category! (Pies)"},
        {"the cookie has three stars",
         6,
         {{"cookie_a", 3}},
         Categories::Cookie,
         false,
         3,
         false,
         "Returned upgrade option is null!"},
        {"everything at three stars",
         100,
         {{"cake_a", 3}, {"cake_b", 3}, {"cake_c", 3}, {"cake_d", 3}, {"cookie_a", 3}, {"bread_a", 3}},
         Categories::Cake,
         false,
         18,
         false,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSession s;
        s.Begin(c.level, c.stars);
        s.display->DisplayLevelUp();
        Log::Clear();
        s.Choose(c.category);
        EXPECT_EQ(s.Unlocked(), c.unlockedAfter);
        s.engine.RunFor(0.5);
        EXPECT_EQ(s.LevelUpShown(), !c.closes);
        if (c.warning) {
            EXPECT_TRUE(Log::Contains(c.warning, LogLevel::Warning)) << c.warning;
        }
        s.engine.RunFor(1.0);
        EXPECT_EQ(s.NewRecipeShown(), c.announced);
    }
}

// A level-up that owes no step says when the next recipe comes and closes with OKAY;
// one that owes a step offers the eight categories.
TEST(UI_Level, ALevelUpWithoutAStepSaysWhenTheNextRecipeComes) {
    const struct {
        const char* name;
        int level;
        std::map<std::string, int> stars;
        bool choice;
        const char* text;
    } cases[] = {
        {"three stars at level 2",
         2,
         {{"cake_a", 1}, {"cake_b", 1}, {"cookie_a", 1}},
         false,
         "Your next recipe comes at level 4"},
        {"three stars at level 3",
         3,
         {{"cake_a", 1}, {"cake_b", 1}, {"cookie_a", 1}},
         false,
         "Your next recipe comes at level 4"},
        {"three stars at level 4", 4, {{"cake_a", 1}, {"cake_b", 1}, {"cookie_a", 1}}, true, ""},
        {"every star at the top",
         100,
         {{"cake_a", 3}, {"cake_b", 3}, {"cake_c", 3}, {"cake_d", 3}, {"cookie_a", 3}, {"bread_a", 3}},
         false,
         "Every recipe has all three stars"},
        {"the top level, free steps owed", 100, {{"cake_a", 3}}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSession s;
        s.Begin(c.level, c.stars);
        s.display->DisplayLevelUp();
        s.engine.Step(1.0f / 60);
        GameObject* popup = s.levelUp->GetGameObject();
        EXPECT_EQ(popup->Find("Panel/Cake")->ActiveSelf(), c.choice);
        EXPECT_EQ(popup->Find("Panel/BarSpecialty")->ActiveSelf(), c.choice);
        EXPECT_EQ(popup->Find("Panel/Choose")->ActiveSelf(), c.choice);
        EXPECT_EQ(popup->Find("Panel/NoStep")->ActiveSelf(), !c.choice);
        if (c.choice) continue;
        EXPECT_EQ(s.Text(popup, "Panel/NoStep/Text"), c.text);
        const int before = s.Unlocked();
        ButtonAt(popup, "Panel/NoStep/Okay")->Click();
        s.engine.RunFor(1.5);
        EXPECT_FALSE(s.LevelUpShown());
        EXPECT_FALSE(s.NewRecipeShown());
        EXPECT_EQ(s.Unlocked(), before);
    }
}

TEST(UI_Level, SecondStarsWaitForHalfTheCategoryAndTheStarLevelNeverPassesThree) {
    // Cakes: a at 2 stars, b at 1, c and d locked. A second star needs half the cakes
    // unlocked (2 of 4: yes); a third needs half at two stars (1 of 4: no), so picks
    // land on b (second star), c or d (first), never a.
    for (int run = 0; run < 20; ++run) {
        LevelSession s;
        s.Begin(10, {{"cake_a", 2}, {"cake_b", 1}});
        s.display->DisplayLevelUp();
        s.Choose(Categories::Cake);
        EXPECT_EQ(s.Stars("cake_a"), 2);
        EXPECT_EQ(s.Stars("cake_b") + s.Stars("cake_c") + s.Stars("cake_d"), 2);
        EXPECT_EQ(s.Unlocked(), 4);
    }
}

TEST(UI_Level, EachShowingOfTheLevelUpPopupTakesOneStepHoweverOftenItIsTapped) {
    // Three levels owed; taps during the exit animation would each take one.
    LevelSession s;
    s.Begin(4, {{"cake_a", 1}});
    s.display->DisplayLevelUp();
    s.Choose(Categories::Cake);
    s.Choose(Categories::Cake);
    s.engine.RunFor(0.1);
    s.Choose(Categories::Bread);
    EXPECT_EQ(s.Unlocked(), 2);
    s.engine.RunFor(1.0);
    s.display->PressedRecipeCatchUp();
    s.Choose(Categories::Bread);
    EXPECT_EQ(s.Unlocked(), 3) << "a new showing takes the next step";
}

} // namespace
} // namespace bakery::test
