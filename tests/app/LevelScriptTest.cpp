#include <gtest/gtest.h>

#include <string>

#include "support/ShortcutRun.h"

using bakery::test::ProgramRun;
using bakery::test::Shortcut;
using bakery::test::ShortcutRun;

namespace {

// The shipped content with the kitchen's test shortcuts.
struct LevelRun : ShortcutRun {
    LevelRun() : ShortcutRun({Shortcut{"KitchenShortcuts", "Kitchen"}}) {}
    std::string Shot(const std::string& name) const { return (dir.Path() / (name + ".png")).string(); }
};

} // namespace

TEST(LevelScript, SixBatchesReachLevelFourWhereTheChosenCategoryGainsARecipe) {
    LevelRun run;
    const ProgramRun r = run.Play("level_up.txt", {{"SHOT_LEVELUP", run.Shot("levelup")},
                                                   {"SHOT_NEWRECIPE", run.Shot("newrecipe")},
                                                   {"SHOT_NOTICE", run.Shot("notice")}});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(run.SavedInt("PlayerLevel"), 4);
    EXPECT_EQ(run.SavedInt("PlayerExperience"), 26);
    // One cake of the five has its first star.
    int cakes = 0;
    for (const char* cake : {"vanilla_sponge_cake", "lemon_drizzle_cake", "chocolate_fudge_cake", "strawberry_shortcake",
                             "black_forest_cake"})
        cakes += run.SavedInt(std::string("PlayerRecipeLevel_") + cake) == 1;
    EXPECT_EQ(cakes, 1);
}

TEST(LevelScript, FromTheShelfTheEditorRaisesTheCookiePriceTenCentsASecondAndKeepsIt) {
    LevelRun run;
    const ProgramRun r = run.Play("price_editor.txt", {{"SHOT_EDITOR", run.Shot("editor")}});
    ASSERT_EQ(r.code, 0) << r.output;
    bakery::PreferenceStore save((run.data / "save.sqlite").string());
    EXPECT_NEAR(save.GetFloat("PlayerPriceOffset_sugar_cookies", -1), 0.76f, 1e-4f);
}
