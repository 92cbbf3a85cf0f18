#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

using bakery::ScriptRunner;

namespace {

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
    auto steps = ScriptRunner::Parse(
        "expect-text A/B \"In total you have\\nx3\\n\\\"quoted\\\" \\\\ \"\n"
        "expect-text A/B 1 min 15 secs   \n"
        "wait-text 2.5 A/C \"1 min 15 secs \"\n"
        "type A/D  \"as typed\"\n");
    ASSERT_TRUE(steps) << steps.Error();
    ASSERT_EQ(steps->size(), 4u);
    EXPECT_EQ((*steps)[0].args[1], "In total you have\nx3\n\"quoted\" \\ ");
    EXPECT_EQ((*steps)[1].args[1], "1 min 15 secs") << "an unquoted text ends where the line's words end";
    EXPECT_EQ((*steps)[2].args[2], "1 min 15 secs ");
    EXPECT_DOUBLE_EQ((*steps)[2].Number(0), 2.5);
    EXPECT_EQ((*steps)[3].args[1], "\"as typed\"") << "typing takes the line as it stands";
}
