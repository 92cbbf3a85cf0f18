/*
 * Runs ParseCommandLine on argument lists and checks the result it returns: an error text, empty
 * on success, and the options read. It covers values, repeated options, options that depend on
 * each other, and the exact wording of refusals. It also checks that the help names the listed
 * options and that FixedStep follows from the headless and autoplay options together.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace bakery;

TEST(CommandLine, ReadsEveryOption) {
    // The list starts at the first option, without the program's name that argv would carry.
    auto r = ParseCommandLine({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--seconds", "2.5", "--script",
                               "s.txt", "--screenshot", "a.png", "--screenshot-scale", "2"});
    // The remaining checks mean nothing after a refused line, so the test stops here and shows the
    // reason.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_DOUBLE_EQ(r.options.seconds, 2.5);
    EXPECT_EQ(r.options.script, "s.txt");
    EXPECT_EQ(r.options.screenshot, "a.png");
    EXPECT_EQ(r.options.screenshotScale, 2);
    EXPECT_EQ(ParseCommandLine({"--export-save", "out file.sqlite"}).options.exportSave, "out file.sqlite");
    // The word after an option that takes a value is its value even when it begins with a dash, so
    // such file names work.
    EXPECT_EQ(ParseCommandLine({"--import-save", "-in.sqlite"}).options.importSave, "-in.sqlite");
}

TEST(CommandLine, ScriptedRunsTakeASaveSettingsAndAServer) {
    // --save is accepted here because --data-dir is given, and --server because --headless and
    // --script are. Dropping one of these turns the line into one of the refusals tested below.
    auto r = ParseCommandLine({"--headless", "--data-dir", "d", "--script", "s.txt", "--server", "--save", "f.sqlite",
                               "--settings", "a.json", "--settings", "b.json"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.server);
    EXPECT_EQ(r.options.saveFile, "f.sqlite");
    EXPECT_EQ(r.options.settingsFiles, (std::vector<std::string>{"a.json", "b.json"})) << "merged in this order";
}

TEST(CommandLine, RejectsBadInputWithAReason) {
    // The number cases cover text that a number parser may accept in part or in full: "5s" has a
    // valid start, and "nan" compares false with both bounds, so a test for below 0 or above 86400
    // alone would let it through. The long option is cut to 40 characters, two dashes and 38
    // letters, before the dots. The empty --save comes with --data-dir so that the missing file is
    // the fault reported, not the missing folder.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "abc"}, "--seed needs a whole number, not \"abc\""},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds from 0 to 86400, not \"-1\""},
        {{"--seconds", "5s"}, "--seconds needs a number of seconds from 0 to 86400, not \"5s\""},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds from 0 to 86400, not \"nan\""},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds from 0 to 86400, not \"inf\""},
        {{"--seconds", "1e300"}, "--seconds needs a number of seconds from 0 to 86400, not \"1e300\""},
        {{"--" + std::string(500, 'x')}, "unknown option --" + std::string(38, 'x') + "..."},
        {{"--screenshot-scale", "3"}, "--screenshot-scale is 1 or 2"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--export-save"}, "--export-save needs a value"},
        {{"--import-save", ""}, "--import-save needs a file"},
        {{"--export-save", "a", "--import-save", "b"}, "--export-save and --import-save go one at a time"},
        {{"--save", "f.sqlite"}, "--save needs --data-dir: the save there is replaced, never the player's own"},
        {{"--data-dir", "d", "--save", ""}, "--save needs a file"},
        {{"--settings", ""}, "--settings needs a file"},
        {{"--server"}, "--server serves a script: it needs --headless and --script"},
        {{"--script", "s.txt", "--server"}, "--server serves a script: it needs --headless and --script"},
    };
    // Texts are compared whole, so rewording a message in the parser means changing it here too.
    for (const auto& [args, error] : cases) EXPECT_EQ(ParseCommandLine(args).error, error);
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = HelpText();
    for (const char* opt : {"--headless", "--data-dir", "--seed", "--seconds", "--script", "--screenshot", "--help",
                            "--export-save", "--import-save"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

// The bot plays in the window as well as headless; either way its minutes go in
// fixed steps, as every headless run does, and a window without the bot keeps
// the wall clock's pace.
TEST(CommandLine, TheBotPlaysAtTheFixedStepInTheWindowToo) {
    // The expected fixedStep is true exactly where the row is headless or has minutes above 0. A
    // seed alone does not change the pace.
    const struct {
        std::vector<std::string> args;
        bool headless;
        double minutes;
        bool fixedStep;
    } cases[] = {
        {{}, false, 0, false},
        {{"--seed", "3"}, false, 0, false},
        {{"--autoplay", "10", "--seed", "3"}, false, 10, true},
        {{"--autoplay", "0.5"}, false, 0.5, true},
        {{"--headless"}, true, 0, true},
        {{"--headless", "--autoplay", "10"}, true, 10, true},
    };
    for (const auto& c : cases) {
        const ParseResult r = ParseCommandLine(c.args);
        // The joined arguments label a failure, since the rows have no names; the row without
        // arguments gives an empty label.
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        ASSERT_EQ(r.error, "") << shown;
        EXPECT_EQ(r.options.headless, c.headless) << shown;
        // Without --autoplay the minutes stay 0, which is how a run without the bot is told apart.
        EXPECT_DOUBLE_EQ(r.options.autoplayMinutes, c.minutes) << shown;
        EXPECT_EQ(r.options.FixedStep(), c.fixedStep) << shown;
    }
    // The search depends on the exact spacing between option and description, so it rules out just
    // that one opening of the help line.
    EXPECT_EQ(HelpText().find("--autoplay MINUTES   headless:"), std::string::npos)
        << "the help keeps the bot headless";
}
