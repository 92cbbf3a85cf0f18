#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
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

int64_t Cents(const std::string& output, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(pattern))) return -1;
    std::string digits = m[1];
    digits.erase(std::remove_if(digits.begin(), digits.end(), [](char c) { return c < '0' || c > '9'; }), digits.end());
    return digits.empty() ? -1 : std::stoll(digits);
}

size_t Count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

} // namespace

// Hours of play from a new game, in a few seconds: the bot bakes, serves, earns, levels
// up, buys upgrades, empties the tip jar and picks the lemon tree, and the game keeps
// every rule the bot holds it to. A finished batch waits in its oven while the shelves
// are full, so the shelves never turn one away. Snacks come with the snack fridge, which
// a new bakery earns only after some five hours.
TEST(Autoplay, HoursFromANewGameKeepEveryRule) {
    const struct {
        int seed;
        int minutes;
        int snackPacks; // at least
    } cases[] = {{11, 120, 0}, {3, 420, 1}};
    for (const auto& c : cases) {
        TempDir dir;
        const ProgramRun r = Bakery("--headless --seed " + std::to_string(c.seed) + " --autoplay " +
                                    std::to_string(c.minutes) + " --data-dir " + dir.Path().string());
        const std::string run = std::to_string(c.minutes) + " minutes: " + r.output;
        ASSERT_EQ(r.code, 0) << run;
        EXPECT_EQ(r.output.find("broken:"), std::string::npos) << run;
        EXPECT_NE(r.output.find("autoplay: " + std::to_string(c.minutes) + ".0 game minutes"), std::string::npos) << run;
        EXPECT_GT(Field(r.output, "level (\\d+) \\(from 1\\)"), 1) << run;
        EXPECT_GE(Field(r.output, "batches baked (\\d+)"), 3) << run;
        EXPECT_GE(Field(r.output, "upgrades bought (\\d+)"), 1) << run;
        EXPECT_GE(Field(r.output, "orders served (\\d+)"), 10) << run;
        EXPECT_EQ(r.output.find("earned $0.00"), std::string::npos) << run;
        EXPECT_GT(Cents(r.output, "tips collected (\\$[0-9,.]+)"), 0) << run;
        EXPECT_GE(Field(r.output, "tips collected \\S+ \\((\\d+) times\\)"), 1) << run;
        EXPECT_GE(Field(r.output, "lemon juice made (\\d+)"), 1) << run;
        EXPECT_GE(Field(r.output, "snack packs bought (\\d+)"), c.snackPacks) << run;
        std::ifstream log(dir.Path() / "bakery.log");
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        ASSERT_NE(Count(text, "Finished serving "), 0u) << "no run in the log";
        EXPECT_EQ(Count(text, "Couldn't find a place"), 0u) << c.minutes << " minutes";
        // Counted as the game unlocks them, not by the popups the bot answered.
        EXPECT_EQ(size_t(Field(r.output, "upgrades bought (\\d+)")), Count(text, "Unlocking Upgrade: ")) << run;
    }
}

TEST(Autoplay, MinutesOutsideTheRangeAreRefused) {
    for (const char* minutes : {"0", "-3", "nan", "1441", "ten"}) {
        const ProgramRun r = Bakery(std::string("--headless --autoplay ") + minutes);
        EXPECT_EQ(r.code, 2) << minutes << ": " << r.output;
        EXPECT_NE(r.output.find("--autoplay needs a number of minutes"), std::string::npos) << minutes << ": " << r.output;
    }
}
