/*
 * Runs the built program three times on one data folder to show that themes survive a restart. The
 * first run plays the remodelling script and takes a screenshot, the second plays the script that
 * goes back to the defaults, and the third only checks the saved preferences. The order matters,
 * since each run starts from what the one before left in the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace bakery::test {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string Script(const std::string& name) {
    std::ifstream in(std::string(BAKERY_SOURCE_DIR) + "/tests/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real program on one data folder: remodel for money, start again, go back to the
// free defaults.
TEST(RemodelScript, PaidRemodelPersistsAndTheFreeDefaultsComeBack) {
    TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    const std::filesystem::path shot = dir.Path() / "remodelled.png";
    // SHOT in the script is replaced by a path inside the temporary folder, so the picture goes
    // away with it.
    const auto first = dir.Write("apply.txt",
                                 std::regex_replace(Script("remodel_apply.txt"), std::regex("SHOT"), shot.string()));
    const ProgramRun apply = Bakery("--headless --seed 5 --data-dir " + data + " --script " + first.string());
    // Stops here on failure, because the later runs need the folder this one leaves.
    ASSERT_EQ(apply.code, 0) << apply.output;
    EXPECT_GT(std::filesystem::file_size(shot), 0u);

    const auto second = dir.Write("back.txt", Script("remodel_back_to_default.txt"));
    const ProgramRun back = Bakery("--headless --seed 5 --data-dir " + data + " --script " + second.string());
    EXPECT_EQ(back.code, 0) << back.output;

    const auto third = dir.Write("kept.txt", "wait 9\nexpect-pref Player_Walls walls_cream\n"
                                             "expect-pref Player_Lights lights_bulbs\n");
    const ProgramRun kept = Bakery("--headless --seed 5 --data-dir " + data + " --script " + third.string());
    EXPECT_EQ(kept.code, 0) << kept.output;
}

} // namespace
} // namespace bakery::test
