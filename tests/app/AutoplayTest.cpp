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

// Plays `minutes` from a new game and checks what every run must show: the bot bakes,
// serves, earns, levels up, buys upgrades, empties the tip jar and picks the lemon tree,
// and the game keeps every rule the bot holds it to. A finished batch waits in its oven
// while the shelves are full, so the shelves never turn one away. Returns the summary.
std::string PlayKeepingEveryRule(int seed, int minutes) {
    TempDir dir;
    const ProgramRun r = Bakery("--headless --seed " + std::to_string(seed) + " --autoplay " + std::to_string(minutes) +
                                " --data-dir " + dir.Path().string());
    const std::string& out = r.output;
    EXPECT_EQ(r.code, 0) << out;
    EXPECT_EQ(out.find("broken:"), std::string::npos) << out;
    EXPECT_NE(out.find("autoplay: " + std::to_string(minutes) + ".0 game minutes"), std::string::npos) << out;
    EXPECT_GT(Field(out, "level (\\d+) \\(from 1\\)"), 1) << out;
    EXPECT_GE(Field(out, "batches baked (\\d+)"), 3) << out;
    EXPECT_GE(Field(out, "upgrades bought (\\d+)"), 1) << out;
    EXPECT_GE(Field(out, "orders served (\\d+)"), 10) << out;
    EXPECT_EQ(out.find("earned $0.00"), std::string::npos) << out;
    EXPECT_GT(Cents(out, "tips collected (\\$[0-9,.]+)"), 0) << out;
    EXPECT_GE(Field(out, "tips collected \\S+ \\((\\d+) times\\)"), 1) << out;
    EXPECT_GE(Field(out, "lemon juice made (\\d+)"), 1) << out;
    std::ifstream log(dir.Path() / "bakery.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(Count(text, "Finished serving "), 0u) << "no run in the log";
    EXPECT_EQ(Count(text, "Couldn't find a place"), 0u) << minutes << " minutes";
    // Counted as the game unlocks them, not by the popups the bot answered.
    EXPECT_EQ(size_t(Field(out, "upgrades bought (\\d+)")), Count(text, "Unlocking Upgrade: ")) << out;
    return out;
}

} // namespace

TEST(Autoplay, TwoHoursFromANewGameKeepEveryRule) { PlayKeepingEveryRule(11, 120); }

// The snack fridge ($600 from level 5) comes after the tip jar, the second oven and the
// pastry shelf, which takes a new bakery some seven hours of earning (the queue keeps
// its customers waiting while one is served, so fewer come); then the bot stocks it
// through the + of its empty slots.
TEST(Autoplay, EightHoursBringTheSnackFridgeAndItsPacks) {
#if defined(__SANITIZE_ADDRESS__)
    // Eight hours of play take the sanitizer build past the test's time limit; the
    // two-hour run above plays the same bot under it, and the snack tests cover the
    // fridge's own code there.
    GTEST_SKIP() << "too long for the sanitizer build";
#endif
    const std::string out = PlayKeepingEveryRule(5, 480);
    EXPECT_GE(Field(out, "snack packs bought (\\d+)"), 1) << out;
}

TEST(Autoplay, MinutesOutsideTheRangeAreRefused) {
    for (const char* minutes : {"0", "-3", "nan", "1441", "ten"}) {
        const ProgramRun r = Bakery(std::string("--headless --autoplay ") + minutes);
        EXPECT_EQ(r.code, 2) << minutes << ": " << r.output;
        EXPECT_NE(r.output.find("--autoplay needs a number of minutes"), std::string::npos)
            << minutes << ": " << r.output;
    }
}

// A save with a batch on its shelf, a level and served customers of its own: the bot's
// counts start from what it holds, and its summary reads the game's books for the run.
TEST(Autoplay, TheBotPlaysOnFromAContinuedSave) {
    TempDir dir;
    const std::string data = " --data-dir " + dir.Path().string();
    ASSERT_EQ(Bakery("--headless --seed 3" + data + " --script " + std::string(BAKERY_SOURCE_DIR) +
                     "/tests/scripts/shelf_details.txt")
                  .code,
              0);
    const ProgramRun first = Bakery("--headless --seed 4 --autoplay 6" + data);
    ASSERT_EQ(first.code, 0) << first.output;
    auto logText = [&] {
        std::ifstream log(dir.Path() / "bakery.log");
        return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    };
    const size_t servedBefore = Count(logText(), "Finished serving ");
    ASSERT_GT(servedBefore, 0u) << first.output;

    const ProgramRun r = Bakery("--headless --seed 5 --autoplay 6" + data);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("broken:"), std::string::npos) << r.output;
    EXPECT_EQ(Field(r.output, "level \\d+ \\(from (\\d+)\\)"), Field(first.output, "level (\\d+) \\(from")) << r.output;
    EXPECT_EQ(size_t(Field(r.output, "orders served (\\d+)")), Count(logText(), "Finished serving ") - servedBefore)
        << "only this run's orders: " << r.output;
}
