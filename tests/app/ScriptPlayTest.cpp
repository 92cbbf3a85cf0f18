/*
 * Runs the program headless and judges it from outside, by its exit code, its output and the files
 * it leaves. Code 0 means the run ended well, 1 that an expectation failed during play, and 2 that
 * the script or an argument was refused. Each test works in a temporary folder of its own. Where a
 * test starts the program twice on one data folder, the order matters, because the second run
 * depends on what the first one left there.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/ServerProcess.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

using bakery::test::Bakery;
using bakery::test::ProgramRun;
using bakery::test::TempDir;

namespace {} // namespace

TEST(ScriptPlay, TheDemoPlaysFromSplashToPopupAndBack) {
    TempDir dir;
    const ProgramRun r = Bakery("--headless --seed 7 --data-dir " + dir.Path().string() + " --script " +
                                std::string(BAKERY_SOURCE_DIR) + "/tests/scripts/demo.txt");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Headless run ended"), std::string::npos);
}

// Both runs share one data folder, so the second script meets the save written by the first. The
// first exit code is an ASSERT because a save left by a broken run would make the second result
// meaningless.
TEST(ScriptPlay, ANewGameIsSetUpOnceAndASecondStartKeepsWhatWasSaved) {
    TempDir dir;
    const std::string scripts = std::string(BAKERY_SOURCE_DIR) + "/tests/scripts/";
    const std::string data = " --data-dir " + dir.Path().string();
    const ProgramRun first = Bakery("--headless" + data + " --script " + scripts + "new_game.txt");
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("\"scene\":\"Main\""), std::string::npos) << "state printed the scene";
    const ProgramRun second = Bakery("--headless" + data + " --script " + scripts + "second_start.txt");
    EXPECT_EQ(second.code, 0) << second.output;
}

TEST(ScriptPlay, AFailedExpectationExitsOneWithLinePathAndWhatWasSeen) {
    TempDir dir;
    const auto script = dir.Write("bad.txt", "# comment\n\nwait 9\nexpect-active Main/Kitchen on\n");
    const ProgramRun r = Bakery("--headless --data-dir " + (dir.Path() / "data").string() + " --script " +
                                script.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("line 4: expect-active Main/Kitchen: expected on, found off"), std::string::npos)
        << r.output;

    // A step the parser does not know gives 2 rather than 1, so a caller can tell a script that is
    // wrong from a game that misbehaved.
    const auto garbled = dir.Write("garbled.txt", "wait 1\njump Main\n");
    const ProgramRun g = Bakery("--headless --data-dir " + (dir.Path() / "data").string() + " --script " +
                                garbled.string());
    EXPECT_EQ(g.code, 2);
    EXPECT_NE(g.output.find("line 2: unknown step \"jump\""), std::string::npos) << g.output;
}

// Covers a run with no script, which ends by --seconds alone and still has to leave its save and
// its log in the data folder.
TEST(ScriptPlay, HeadlessRunLeavesTheSaveAndExitsZero) {
    TempDir dir;
    const ProgramRun r = Bakery("--headless --seconds 1 --data-dir " + dir.Path().string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "save.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "bakery.log"));
    const ProgramRun help = Bakery("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
}

// The program against the maker's server on loopback: the first start downloads,
// the second takes everything from the cache, and both reach the main scene.
TEST(ScriptPlay, HeadlessStartsAgainstTheServerDownloadOnceThenUseTheCache) {
    // Port 0 lets the system choose a free port, so runs side by side do not collide. The real
    // port is then read back through BaseUrl.
    bakery::test::ServerProcess server({"--port", "0", "--archives", std::string(BAKERY_BINARY_DIR) + "/archives"});
    ASSERT_NE(server.Port(), 0);
    TempDir dir;
    // The settings must be in the data folder before the first start, since they send the program
    // to this server for its archives.
    dir.Write("config/settings.json",
              "{\"serverUrl\": \"" + server.BaseUrl() + "\", \"archiveBaseUrl\": \"" + server.BaseUrl() + "\"}");
    const std::string args = "--headless --seconds 11 --data-dir " + dir.Path().string();
    const ProgramRun first = Bakery(args);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("/Android/scenes/main fetched ("), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("frames in scene Main"), std::string::npos) << first.output;
    const ProgramRun second = Bakery(args);
    ASSERT_EQ(second.code, 0) << second.output;
    // Searches for any fetched line, not just the main scene's, so a single archive downloaded
    // again fails the test. The check after it makes sure the scene really came from the cache,
    // and was not merely left out of the log.
    EXPECT_EQ(second.output.find(" fetched ("), std::string::npos) << "nothing is downloaded again";
    EXPECT_NE(second.output.find("/Android/scenes/main taken from the cache"), std::string::npos);
    EXPECT_NE(second.output.find("frames in scene Main"), std::string::npos);
}

TEST(ScriptPlay, ScriptsAndSecondsThatCouldNeverEndOrNeverStartExitTwo) {
    TempDir dir;
    const std::string data = " --headless --data-dir " + (dir.Path() / "data").string();
    struct Case {
        std::string args;
        int code;
        std::string says;
    };
    // Writes the script while the table is being built and returns the argument that names it.
    // Each case uses its own file name so that it keeps its own text.
    auto script = [&](const std::string& name, const std::string& text) {
        return " --script " + dir.Write(name, text).string();
    };
    // A wait of inf would never run out, and reading /dev/zero never reaches an end, so these have
    // to be refused up front. The big script is 2 << 20 = 2097152 characters of a single comment,
    // leaving its size as the only reason to refuse it. 2147483648 is one more than a 32-bit int
    // holds. The last case is a good script that must exit 0, so a program that refused everything
    // would fail too.
    const Case cases[] = {
        {" --seconds nan", 2, "--seconds needs a number"},
        {" --seconds inf", 2, "--seconds needs a number"},
        {" --script " + dir.Path().string(), 2, "not a file"},
        {" --script /dev/zero", 2, "not a file"},
        {script("big.txt", std::string(2 << 20, '#')), 2, "larger than"},
        {script("inf.txt", "wait inf\n"), 2, "line 1: wait: \"inf\" is not a number of seconds"},
        {script("nan.txt", "frames 1\nhold Canvas nan\n"), 2, "line 2: hold: \"nan\""},
        {script("frames.txt", "frames 2147483648\n"), 2, "line 1: frames: \"2147483648\" is not a whole number"},
        {script("half.txt", "frames 1.5\n"), 2, "is not a whole number"},
        {script("drag.txt", "drag Canvas 1 inf\n"), 2, "line 1: drag: \"inf\" is not a number from -100000 to 100000"},
        {script("active.txt", "expect-active Canvas maybe\n"), 2, "line 1: expect-active: \"maybe\" is not on or off"},
        {script("ok.txt", "frames 3\nwait 0.1\n"), 0, ""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Bakery(data + c.args);
        EXPECT_EQ(run.code, c.code) << c.args.substr(0, 120) << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args.substr(0, 120) << "\n" << run.output;
    }
}

TEST(ScriptPlay, ASaveThatCannotBeOpenedIsToldOnScreenAndLeftAlone) {
    TempDir dir;
    // A folder where the save belongs: the store cannot open it, and must not replace it.
    std::filesystem::create_directories(dir.Path() / "data/save.sqlite/keep");
    // The script is the one that checks the notice: it must be up after 9 seconds, carry its
    // title, and be gone 0.6 seconds after the tap on its button. A step that fails would turn the
    // exit code into 1.
    const auto script = dir.Write("s.txt", "wait 9\n"
                                           "expect-active Main/PopupManager/Panel on\n"
                                           "expect-text Main/PopupManager/Panel/TitleBar/Label Not saved\n"
                                           "tap Main/PopupManager/Panel/ButtonR\n"
                                           "wait 0.6\n"
                                           "expect-active Main/PopupManager/Panel off\n");
    const ProgramRun run = Bakery("--headless --data-dir " + (dir.Path() / "data").string() + " --script " +
                                  script.string());
    EXPECT_EQ(run.code, 0) << run.output;
    // The inner folder shows that the one in the save's place was not removed and made anew.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "data/save.sqlite/keep"));

    // A save that opens gives no such notice.
    TempDir fresh;
    // Uses a second temporary folder because the first still has a folder where the save belongs.
    const auto plain = fresh.Write("s.txt", "wait 9\nexpect-active Main/PopupManager/Panel off\n");
    const ProgramRun ok = Bakery("--headless --data-dir " + (fresh.Path() / "data").string() + " --script " +
                                 plain.string());
    EXPECT_EQ(ok.code, 0) << ok.output;
}
