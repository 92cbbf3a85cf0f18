#include "server/FormField.h"

#include <gtest/gtest.h>

using namespace bakery;

TEST(FormField, CleanTextIsWellFormedUtf8WithoutControls) {
    const struct {
        std::string text;
        bool clean;
    } cases[] = {
        {"", true},
        {"Flour Power", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x82\xAC 5", true},   // three bytes
        {"\xF0\x9F\x8D\xB0", true}, // four bytes
        {std::string("a\0b", 3), false},
        {"line\nbreak", false},
        {"tab\there", false},
        {"\x7F", false},
        {"\xC3", false},             // cut short
        {"\xC3\x28", false},         // not a continuation
        {"\xC0\xAF", false},         // overlong slash
        {"\xE0\x80\xAF", false},     // overlong, three bytes
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xFF", false},
        {"\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FormField::IsCleanText(c.text), c.clean) << testing::PrintToString(c.text);
}

TEST(FormField, IntegersArePlainDecimalWithinTheirRange) {
    const struct {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {
        {"0", 0},   {"57", 57}, {"-3", -3}, {"100", 100}, {"101", {}}, {"-4", {}},  {"", {}},
        {"+5", {}}, {" 5", {}}, {"5 ", {}}, {"0x10", {}}, {"1e2", {}}, {"5.0", {}}, {"99999999999999999999999", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FormField::Integer(c.text, -3, 100), c.value) << c.text;
}
