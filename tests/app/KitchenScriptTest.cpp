#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/ContentRun.h"

using bakery::test::ProgramRun;

namespace {

using KitchenRun = bakery::test::ContentRun;

// The experience a first batch of one-star sugar cookies earns a level-1 player.
const std::map<std::string, std::string> kFirstBatch = {{"EXPECTED_XP", "71"}};

} // namespace

TEST(KitchenScript, ABatchBakesToTheEndMovesToTheBakeryAndItsExperienceArrivesLater) {
    KitchenRun run;
    const ProgramRun r = run.Play("kitchen_bake.txt", kFirstBatch);
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(KitchenScript, ARestartResumesTheSavedSecondsAndQuittingWithTheMovePopupOpenKeepsTheBatch) {
    KitchenRun run;
    const ProgramRun first = run.Play("kitchen_restart_1.txt");
    ASSERT_EQ(first.code, 0) << first.output;
    const int saved = run.SavedInt("PlayerOven1Time");
    EXPECT_GT(saved, 140);
    EXPECT_LT(saved, 160);

    const ProgramRun second = run.Play("kitchen_restart_2.txt");
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("Oven 1 holds Sugar Cookies with " + std::to_string(saved) + " seconds left"),
              std::string::npos)
        << second.output;

    const ProgramRun third = run.Play("kitchen_restart_3.txt", kFirstBatch);
    EXPECT_EQ(third.code, 0) << third.output;
    EXPECT_EQ(run.SavedInt("PlayerOven1Time"), -1) << "the oven is empty after the move";
}

TEST(KitchenScript, ANewGameBakesFromTheCookbookAndItsExperienceBuysTheSecondOven) {
    KitchenRun run;
    const ProgramRun r = run.Play("cookbook_first_day.txt");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(run.SavedInt("PlayerUpgradeoven_2"), 1);
    EXPECT_EQ(run.SavedInt("InventoryBakery4Quantity"), 24) << "the fourth batch, sugar cookies again";
}

TEST(KitchenScript, TheFirstBatchStandsOnItsShelfAndATapShowsItsDetails) {
    KitchenRun run;
    const ProgramRun r = run.Play("shelf_bake.txt", {{"SCREENSHOT", "frames 1"}});
    EXPECT_EQ(r.code, 0) << r.output;
}
