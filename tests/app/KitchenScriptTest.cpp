#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>


#include "platform/storage/PreferenceStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using bakery::test::ProgramRun;
using bakery::test::TempDir;

namespace {


std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped content built into archives of its own, and the real program playing
// scripts against them in one data folder.
struct KitchenRun {
    TempDir dir;
    fs::path data = dir.Path() / "data";

    KitchenRun() {
        const fs::path content = dir.Path() / "content";
        fs::copy(fs::path(BAKERY_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        // The build's rasterised art, so only what changed is made again.
        const fs::path work = dir.Path() / "work";
        std::error_code ec;
        fs::copy(fs::path(BAKERY_BINARY_DIR) / "content-work", work, fs::copy_options::recursive, ec);
        const std::string build = std::string(BAKERY_BINARY_DIR) + "/bakery-content --quiet --content " +
                                  content.string() + " --out " + (dir.Path() / "archives").string() + " --work " +
                                  work.string();
        EXPECT_EQ(std::system(build.c_str()), 0) << build;
        dir.Write("data/config/settings.json", "{\"serverUrl\": \"http://127.0.0.1:1\", \"archiveBaseUrl\": \"file://" +
                                                   (dir.Path() / "archives").string() + "\"}");
    }

    // A script of tests/scripts with its placeholders filled in.
    ProgramRun Play(const std::string& script, const std::map<std::string, std::string>& fill = {}) {
        std::string text = ReadText(fs::path(BAKERY_SOURCE_DIR) / "tests/scripts" / script);
        for (const auto& [key, value] : fill) text = std::regex_replace(text, std::regex(key), value);
        const fs::path file = dir.Write("run-" + script, text);
        return bakery::test::Bakery("--headless --seed 3 --data-dir " + data.string() + " --script " + file.string());
    }

    int SavedInt(const std::string& key) {
        bakery::PreferenceStore save((data / "save.sqlite").string());
        return save.GetInt(key, -1);
    }
};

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
