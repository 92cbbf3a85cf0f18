/*
 * Feeds script text to ScriptRunner::Parse and checks what comes back, without starting the
 * program. Parse gives either an error that begins with the line at fault or a list of steps whose
 * args are kept as strings in the order written. The refusals are compared word for word, so
 * changing a message in the parser means changing it here too.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

using bakery::ScriptRunner;

namespace {

// Gives an empty string when the source parses, so a bad line that is wrongly accepted shows up as
// a mismatch with the message expected.
std::string ParseError(const std::string& source) {
    auto steps = ScriptRunner::Parse(source);
    return steps ? std::string() : steps.Error();
}

} // namespace

TEST(ScriptParse, EveryNumberIsCheckedBeforeAnythingRuns) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait-text 1e300 Main/A x", "line 1: wait-text: \"1e300\" is not a number of seconds from 0 to 86400"},
        {"wait-text -1 Main/A x", "line 1: wait-text: \"-1\" is not a number of seconds from 0 to 86400"},
        {"wait nan", "line 1: wait: \"nan\" is not a number of seconds from 0 to 86400"},
        {"wait inf", "line 1: wait: \"inf\" is not a number of seconds from 0 to 86400"},
        {"hold Main/A 5s", "line 1: hold: \"5s\" is not a number of seconds from 0 to 86400"},
        {"frames 2.5", "line 1: frames: \"2.5\" is not a whole number from 0 to 5184000"},
        {"frames 99999999", "line 1: frames: \"99999999\" is not a whole number from 0 to 5184000"},
        {"drag Main/A 1e6 0", "line 1: drag: \"1e6\" is not a number from -100000 to 100000"},
        {"expect-active Main/A yes", "line 1: expect-active: \"yes\" is not on or off"},
        {"\n# note\nwait", "line 3: wait takes SECONDS"},
        {"tap A B", "line 1: too many arguments for tap (it takes WORD)"},
        {"expect-pref Key", "line 1: expect-pref takes WORD VALUE"},
        {"expect-text A \"open", "line 1: a quoted text has no closing \""},
        {"expect-text A \"x\" y", "line 1: a quoted text is followed by \"y\""},
        {"expect-text A \"\\t\"", "line 1: unknown escape \\t (a quoted text knows \\n, \\\" and \\\\)"},
        {"state now", "line 1: too many arguments for state (it takes nothing)"},
        {"jump Main", "line 1: unknown step \"jump\""},
    };
    for (const auto& [source, error] : cases) EXPECT_EQ(ParseError(source), error) << source;
}

TEST(ScriptParse, QuotedTextsKeepSpacesAndLineBreaks) {
    // The doubled backslashes are for C++: the script itself holds \n as two characters, and the
    // parser turns them into one line break. The unquoted text on the second line loses its three
    // trailing spaces, while the quoted one on the third keeps its last space.
    auto steps = ScriptRunner::Parse("expect-text A/B \"In total you have\\nx3\\n\\\"quoted\\\" \\\\ \"\n"
                                     "expect-text A/B 1 min 15 secs   \n"
                                     "wait-text 2.5 A/C \"1 min 15 secs \"\n"
                                     "type A/D  \"as typed\"\n");
    ASSERT_TRUE(steps) << steps.Error();
    // Stops here on a wrong count, since the checks below index the steps directly.
    ASSERT_EQ(steps->size(), 4u);
    EXPECT_EQ((*steps)[0].args[1], "In total you have\nx3\n\"quoted\" \\ ");
    EXPECT_EQ((*steps)[1].args[1], "1 min 15 secs") << "an unquoted text ends where the line's words end";
    EXPECT_EQ((*steps)[2].args[2], "1 min 15 secs ");
    EXPECT_DOUBLE_EQ((*steps)[2].Number(0), 2.5);
    EXPECT_EQ((*steps)[3].args[1], "\"as typed\"") << "typing takes the line as it stands";
}

TEST(ScriptParse, SetPrefTypesItsValueAsWritten) {
    const struct {
        const char* line;
        const char* value;
        const char* type;
    } cases[] = {
        {"set-pref PlayerLevel 49", "49", "int"},
        {"set-pref PlayerLevel -7", "-7", "int"},
        {"set-pref PlayerMusicVolume 0.25", "0.25", "float"},
        {"set-pref PlayerMusicVolume 1e-2", "1e-2", "float"},
        {"set-pref Theme \"49\"", "49", "text"},
        {"set-pref Theme sugar cookies", "sugar cookies", "text"},
        {"set-pref secure:DeviceID \"a \\\"b\\\"\"", "a \"b\"", "text"},
    };
    // A set-pref step has three args though the line gives two: the parser adds the type it read
    // from the spelling. 49 becomes an int, 0.25 a float, and a quoted "49" stays text, which is
    // how digits are stored as text. The value keeps its spelling, so 1e-2 is not rewritten as
    // 0.01.
    for (const auto& c : cases) {
        auto steps = ScriptRunner::Parse(c.line);
        ASSERT_TRUE(steps) << c.line << ": " << steps.Error();
        ASSERT_EQ((*steps)[0].args.size(), 3u) << c.line;
        EXPECT_EQ((*steps)[0].args[1], c.value) << c.line;
        EXPECT_EQ((*steps)[0].args[2], c.type) << c.line;
    }
    // 99999999999 is past 2147483647, the largest 32-bit int.
    EXPECT_EQ(ParseError("set-pref PlayerLevel 99999999999"),
              "line 1: set-pref: \"99999999999\" is not a whole number an entry can hold");
    // 1e39 fits a double but is past the largest float, about 3.4e38.
    EXPECT_EQ(ParseError("set-pref PlayerLevel 1e39"), "line 1: set-pref: \"1e39\" is not a number an entry can hold");
    EXPECT_EQ(ParseError("set-pref PlayerLevel"), "line 1: set-pref takes WORD VALUE");
    EXPECT_EQ(ParseError("expect-fill A 1.5"), "line 1: expect-fill: \"1.5\" is not a number from 0 to 1");
    EXPECT_EQ(ParseError("expect-count A -1"), "line 1: expect-count: \"-1\" is not a whole number from 0 to 1000000");
    EXPECT_EQ(ParseError("expect-size A 10"), "line 1: expect-size takes WORD SIZE SIZE");
}
