/*
 * Plays scripts through the game and checks what they leave behind, both in the save and in the
 * printed output. The first test finds which cake the save holds at star level 1 and hands its key
 * and name to a second script run on the same fixture, so the order of the two runs matters. The
 * second test compares the stored price offset with the receipt text taken from the last state in
 * the output. Exit codes are asserted first, because nothing read afterwards means much if the
 * script failed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ContentRun.h"
#include "support/StateReport.h"

using bakery::test::ContentRun;
using bakery::test::ProgramRun;

namespace {

struct LevelRun : ContentRun {
    std::string Shot(const std::string& name) const { return (dir.Path() / (name + ".png")).string(); }
};

} // namespace

TEST(LevelScript, SixBatchesReachLevelFourWhereTheChosenCategoryGainsARecipe) {
    LevelRun run;
    const ProgramRun r = run.Play("level_up.txt", {{"SHOT_LEVELUP", run.Shot("levelup")},
                                                   {"SHOT_NOSTEP", run.Shot("levelup-nostep")},
                                                   {"SHOT_NEWRECIPE", run.Shot("newrecipe")},
                                                   {"SHOT_NOTICE", run.Shot("notice")}});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(run.SavedInt("PlayerLevel"), 4);
    EXPECT_EQ(run.SavedInt("PlayerExperience"), 26);
    // One cake of the five has its first star, and the cookbook lists it.
    const struct {
        const char *hash, *name;
    } cakes[] = {{"vanilla_sponge_cake", "Vanilla Sponge Cake"},
                 {"lemon_drizzle_cake", "Lemon Drizzle Cake"},
                 {"chocolate_fudge_cake", "Chocolate Fudge Cake"},
                 {"strawberry_shortcake", "Strawberry Shortcake"},
                 {"black_forest_cake", "Black Forest Cake"}};
    std::vector<const char*> unlocked;
    // The test accepts whichever cake was unlocked, so the five stored levels are searched instead
    // of one being expected.
    for (const auto& cake : cakes)
        if (run.SavedInt(std::string("PlayerRecipeLevel_") + cake.hash) == 1) unlocked.push_back(cake.hash);
    ASSERT_EQ(unlocked.size(), 1u);
    const char* name = "";
    // Comparing the pointers is enough here, because unlocked holds the very hash pointers of this
    // table.
    for (const auto& cake : cakes)
        if (cake.hash == unlocked[0]) name = cake.name;
    const ProgramRun book = run.Play(
        "level_cookbook.txt", {{"NEW_CAKE", unlocked[0]}, {"NEW_NAME", name}, {"SHOT_COOKBOOK", run.Shot("cookbook")}});
    EXPECT_EQ(book.code, 0) << book.output;
}

TEST(LevelScript, FromTheShelfTheEditorRaisesTheCookiePriceTenCentsASecondAndKeepsIt) {
    LevelRun run;
    const ProgramRun r = run.Play("price_editor.txt", {{"SHOT_EDITOR", run.Shot("editor")}});
    ASSERT_EQ(r.code, 0) << r.output;
    bakery::PreferenceStore save((run.data / "save.sqlite").string());
    EXPECT_NEAR(save.GetFloat("PlayerPriceOffset_sugar_cookies", -1), 0.76f, 1e-4f);

    // The editor showed "$0.95 each"; the receipt's cookie line charges that for each one.
    const nlohmann::json state = bakery::test::LastState(r.output);
    const std::string receipt = "Main/Bakery/Counter/ReceiptHolder/Receipt/";
    const nlohmann::json* lines = bakery::test::StateObject(state, receipt + "Lines");
    const nlohmann::json* prices = bakery::test::StateObject(state, receipt + "Prices");
    ASSERT_TRUE(lines && prices) << r.output;
    // A missing text becomes an empty string, which leaves cookieLines at 0 and fails the last
    // check.
    std::stringstream lineTexts(lines->value("text", "")), priceTexts(prices->value("text", ""));
    int cookieLines = 0;
    // Line n of one text belongs to line n of the other, and the walk ends with the shorter.
    for (std::string line, price; std::getline(lineTexts, line) && std::getline(priceTexts, price);) {
        if (line.find("SUGAR") == std::string::npos) continue;
        ++cookieLines;
        // The quantity is the number before the first 'x': a line starting "3x" gives 3, so its
        // price must be 285 cents.
        const int quantity = std::stoi(line.substr(0, line.find('x')));
        EXPECT_EQ(bakery::test::Cents(price), quantity * 95) << line << " " << price;
    }
    EXPECT_EQ(cookieLines, 1) << lines->value("text", "");
}
