/*
 * Plays kitchen and counter scripts through the real game program and judges each run by its exit
 * code, its printed output and the values left in its save. Plays made through one KitchenRun
 * share a data folder, so a later script continues from the save of the one before. The sale test
 * instead plays the same opening twice in separate folders, because the amounts its full script
 * expects have to be read from a first play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Money.h"
#include "platform/storage/PreferenceStore.h"
#include "support/ContentRun.h"
#include "support/ProgramRun.h"
#include "support/StateReport.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using bakery::test::Cents;
using bakery::test::LastState;
using bakery::test::ProgramRun;
using bakery::test::StateObject;
using bakery::test::TempDir;

namespace {

using KitchenRun = bakery::test::ContentRun;
using bakery::test::ContentRun;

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
    // The bounds are exclusive, so 141 to 159 pass. The exact number is kept because the next
    // start must report the very same seconds: with 150 saved, its output has to say "with 150
    // seconds left".
    const int saved = run.SavedInt("PlayerOven1Time");
    EXPECT_GT(saved, 140);
    EXPECT_LT(saved, 160);

    const ProgramRun second = run.Play("kitchen_restart_2.txt");
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("Oven 1 holds Sugar Cookies with " + std::to_string(saved) + " seconds left"),
              std::string::npos)
        << second.output;

    // The third start finishes the bake from the same save, so it needs the first batch's
    // experience filled in; the second play needed no values.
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

TEST(KitchenScript, TheFirstCustomerIsServedAndPaysTheReceiptTotalAMomentLater) {
    KitchenRun run;
    // The same seed plays the same customer twice: once up to the ready receipt, to
    // read its total, and once to the end with that total expected.
    std::string text = ContentRun::ReadText(fs::path(BAKERY_SOURCE_DIR) / "tests/scripts/counter_sale.txt");
    // Cuts the script just before its "# -- ready" marker and ends it with a state command, whose
    // output LastState parses below. This shortened script goes straight to the program with no
    // values filled in, so nothing before the marker may depend on one.
    const std::string upToReady = text.substr(0, text.find("# -- ready")) + "state\n";
    const fs::path first = run.dir.Write("counter-ready.txt", upToReady);
    const ProgramRun ready = bakery::test::Bakery("--headless --seed 3 --data-dir " + run.data.string() + " --script " +
                                                  first.string());
    ASSERT_EQ(ready.code, 0) << ready.output;
    const nlohmann::json state = LastState(ready.output);
    const nlohmann::json* total = StateObject(state, "Main/Bakery/Counter/ReceiptHolder/Receipt/Total");
    ASSERT_NE(total, nullptr) << ready.output;
    const std::string totalText = total->value("text", "");
    const int64_t cash = int64_t(state["cash"]["dollars"].get<int>()) * 100 + state["cash"]["cents"].get<int>();
    // A zero total would make the cash before and after the sale equal, and the second play could
    // not show that the payment arrived.
    ASSERT_GT(Cents(totalText), 0) << totalText;
    EXPECT_LT(cash, 50000) << "the flour was bought";

    // The second play gets a new folder holding only settings; in the first folder it would
    // continue from the first play's save instead of meeting the first customer again.
    run.data = run.dir.Path() / "second";
    run.dir.Write("second/config/settings.json",
                  "{\"serverUrl\": \"http://127.0.0.1:1\", \"archiveBaseUrl\": \"file://" +
                      (run.dir.Path() / "archives").string() + "\"}");
    // Everything is added in whole cents: cash of 48735 and a total of $12.50 give 49985, from
    // which CASH_DOLLARS below takes 499 by integer division.
    const int64_t after = cash + Cents(totalText);
    // Filled in through regex_replace, where "$" starts a back-reference.
    auto literal = [](const std::string& amount) { return std::regex_replace(amount, std::regex("\\$"), "$$$$"); };
    // Amounts with a dollar sign pass through literal, which doubles it: "$4.50" goes in as
    // "$$4.50" and comes out as "$4.50". Undoubled, "$4" would be read as a reference to a group.
    // CASH_DOLLARS is bare digits and needs no such care.
    const ProgramRun sale = run.Play("counter_sale.txt",
                                     {{"CASH_BEFORE", literal(bakery::Money::CentsString(cash, true))},
                                      {"CASH_AFTER", literal(bakery::Money::CentsString(after, true))},
                                      {"CASH_DOLLARS", std::to_string(after / 100)},
                                      {"TOTAL", literal(totalText)},
                                      {"SCREENSHOT", "frames 1"}});
    ASSERT_EQ(sale.code, 0) << sale.output;
    const nlohmann::json end = LastState(sale.output);
    const nlohmann::json* words = StateObject(end, "Main/Bakery/Counter/Parting/Dialogue");
    ASSERT_NE(words, nullptr);
    const std::vector<std::string> thanks = {"Thank you. Have a nice day!",
                                             "You have a wonderful bakery!",
                                             "Thanks.",
                                             "I can't wait to eat this!",
                                             "Ooo this looks so good!",
                                             "I love your selection!",
                                             "Smells so good in here!",
                                             "Thanks a lot!",
                                             "Have a good day!",
                                             "Have a great day!",
                                             "Have a good one.",
                                             "Thank you!"};
    // Any one of the listed lines will do. A missing text reads as an empty string, which is not
    // in the list, so it fails too.
    EXPECT_NE(std::find(thanks.begin(), thanks.end(), words->value("text", "")), thanks.end()) << *words;
    EXPECT_EQ(run.SavedInt("PlayerOrderNumber"), 1);
}
