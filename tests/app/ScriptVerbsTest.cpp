// The scripts of tests/scripts that state starts, restarts and the server, played
// by the real program headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

using bakery::test::Bakery;
using bakery::test::ProgramRun;
using bakery::test::TempDir;

namespace {

// Scripts are read straight from the source tree, so an edit to one takes effect without a
// rebuild.
std::string Script(const std::string& name) { return std::string(BAKERY_SOURCE_DIR) + "/tests/scripts/" + name; }

// The folder name picks the data folder inside dir: two names give two separate games within one
// test, and the same name continues the earlier one. The text in more is joined on as it is, so it
// has to begin with a space. The seed is fixed so that repeated runs meet the same choices.
ProgramRun Play(const TempDir& dir, const std::string& folder, const std::string& script,
                const std::string& more = "") {
    return Bakery("--headless --seed 5 --data-dir " + (dir.Path() / folder).string() + more + " --script " +
                  Script(script));
}

} // namespace

TEST(ScriptVerbs, ScriptsThatStateTheirStartPlayThrough) {
    const char* const scripts[] = {"start_level_49.txt", "shelf_details.txt", "restart_mid_bake.txt"};
    // A new folder for each script keeps one script's save from becoming the next one's start.
    // EXPECT lets the remaining scripts play after one has failed.
    for (const char* script : scripts) {
        TempDir dir;
        const ProgramRun r = Play(dir, "data", script);
        EXPECT_EQ(r.code, 0) << script << "\n" << r.output;
    }
}

TEST(ScriptVerbs, AScriptStartsFromACopiedSaveWithMergedSettings) {
    TempDir dir;
    // This run is here to produce the save that the next one is given, hence the ASSERT.
    ASSERT_EQ(Play(dir, "first", "start_level_49.txt").code, 0);
    const auto settings = dir.Write("nobody.json", R"({"serverUrl": "http://127.0.0.1:9"})");
    const std::string save = (dir.Path() / "first" / "save.sqlite").string();
    // The data folder is a different one, so the level the script finds can only come from the
    // file named by --save.
    const ProgramRun r = Play(dir, "second", "from_save.txt", " --save " + save + " --settings " + settings.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(save)) << "the fixture itself is left as it was";

    // A save or settings file that cannot be read exits with 1, unlike the 2 of a script that is
    // refused, so the message is checked as well to tell the two files apart.
    const ProgramRun missing = Play(dir, "third", "from_save.txt", " --save " + (dir.Path() / "none.sqlite").string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("cannot read the save"), std::string::npos) << missing.output;
    const ProgramRun unread = Play(dir, "third", "from_save.txt", " --settings " + (dir.Path() / "none.json").string());
    EXPECT_EQ(unread.code, 1);
    EXPECT_NE(unread.output.find("cannot read the settings"), std::string::npos) << unread.output;
}

TEST(ScriptVerbs, AScriptRedeemsACodeAndSignsInAgainstItsOwnServer) {
    TempDir dir;
    const ProgramRun r = Play(dir, "data", "server_redeem.txt", " --server");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("GIFT100"), std::string::npos) << "the code is not logged";

    // The same script without --server is refused with 2 at its first server-code line, instead of
    // playing on with no server to hold the code.
    const ProgramRun without = Play(dir, "data2", "server_redeem.txt");
    EXPECT_EQ(without.code, 2);
    EXPECT_NE(without.output.find("line 4: server-code is for the script's own server: run it with --server"),
              std::string::npos)
        << without.output;
    const auto unknown = dir.Write("unknown.txt", "server-code GIFT NOT_A_REWARD\nwait 1\n");
    const ProgramRun parse = Bakery("--headless --server --data-dir " + (dir.Path() / "data3").string() + " --script " +
                                    unknown.string());
    EXPECT_EQ(parse.code, 2);
    EXPECT_NE(parse.output.find("line 1: server-code: \"NOT_A_REWARD\" is not a reward"), std::string::npos)
        << parse.output;
    const auto twice = dir.Write("twice.txt", "server-code GIFT LEVEL_UP\nserver-code GIFT LEVEL_UP\nwait 1\n");
    const ProgramRun bad = Bakery("--headless --server --data-dir " + (dir.Path() / "data3").string() + " --script " +
                                  twice.string());
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("line 2: server-code: bakery-server refused it"), std::string::npos) << bad.output;
}

TEST(ScriptVerbs, ASurveyPutOffToTheNextStartWaitsItsTwoMinutesAgainAfterARestart) {
    TempDir dir;
    // The waiting and the restart are steps of the script, so the exit code carries the whole
    // result.
    const ProgramRun r = Play(dir, "data", "survey_next_start.txt", " --server");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(ScriptVerbs, SetupLinesComeBeforeTheFirstStepThatPlays) {
    TempDir dir;
    // The entry would be set after the game has already played for a second, too late to be part
    // of its start, so the script is refused with the line of the late step.
    const auto late = dir.Write("late.txt", "wait 1\nset-pref PlayerLevel 49\n");
    const ProgramRun r = Bakery("--headless --data-dir " + (dir.Path() / "data").string() + " --script " +
                                late.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("line 2: set-pref sets up the start: it comes before the first step that plays"),
              std::string::npos)
        << r.output;
}
