#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

using bakery::test::Bakery;
using bakery::test::ProgramRun;
using bakery::test::TempDir;

namespace {

int Field(const std::string& output, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(output, m, std::regex(pattern)) ? std::stoi(m[1]) : -1;
}

} // namespace

// Two hours of play from a new game, in a few seconds: the bot bakes, serves, earns,
// levels up and buys upgrades, and the game keeps every rule the bot holds it to.
TEST(Autoplay, TwoHoursFromANewGameKeepEveryRule) {
    TempDir dir;
    const ProgramRun r = Bakery("--headless --seed 11 --autoplay 120 --data-dir " + dir.Path().string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("broken:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("autoplay: 120.0 game minutes"), std::string::npos) << r.output;
    EXPECT_GT(Field(r.output, "level (\\d+) \\(from 1\\)"), 1) << r.output;
    EXPECT_GE(Field(r.output, "batches baked (\\d+)"), 3) << r.output;
    EXPECT_GE(Field(r.output, "upgrades bought (\\d+)"), 1) << r.output;
    EXPECT_GE(Field(r.output, "orders served (\\d+)"), 10) << r.output;
    EXPECT_EQ(r.output.find("earned $0.00"), std::string::npos) << r.output;
}

TEST(Autoplay, MinutesOutsideTheRangeAreRefused) {
    for (const char* minutes : {"0", "-3", "nan", "1441", "ten"}) {
        const ProgramRun r = Bakery(std::string("--headless --autoplay ") + minutes);
        EXPECT_EQ(r.code, 2) << minutes << ": " << r.output;
        EXPECT_NE(r.output.find("--autoplay needs a number of minutes"), std::string::npos) << minutes << ": " << r.output;
    }
}
