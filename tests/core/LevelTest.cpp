/*
 * Checks the XP curve and how earned XP turns into levels. One test reads the static caps, one
 * drives AddXP through a table of start and end states while two listeners record what they are
 * told, and the last covers the bar's fill and the top level. The fields are set directly, so a
 * case can start anywhere on the curve.
 */
#include "core/Level.h"

#include <gtest/gtest.h>

#include <vector>

using namespace bakery;

TEST(Level, CurveRows) {
    const std::vector<std::pair<int32_t, int32_t>> rows = {
        {2, 100},  {3, 150},  {4, 150},   {5, 200},   {6, 250},    {10, 400},
        {20, 750}, {21, 750}, {50, 1700}, {99, 3150}, {100, 3150}, {101, 3200},
    };
    for (const auto& [lvl, cap] : rows) EXPECT_EQ(Level::xpCap(lvl), cap) << "level " << lvl;

    int64_t total = 0;
    for (int32_t lvl = 2; lvl <= Level::MAX_LEVEL; ++lvl) total += Level::xpCap(lvl);
    EXPECT_EQ(total, 167500);

    // The member form gives the cap for leaving the current level: at level 4 that is the static
    // cap of level 5, 200 rather than 150.
    Level l;
    l.level = 4;
    EXPECT_EQ(l.xpCap(), 200);
}

// AddXP pays the caps one after another: 260 XP from level 1 pays 100 and 150 and leaves 10 at
// level 3. What remains at level 100 is dropped.
TEST(Level, AddXPRaisesOneEventWithFinalNumbers) {
    struct Case {
        const char* name;
        int32_t level, experience, xp;
        bool gained;
        int32_t endLevel, endExperience;
        std::vector<int32_t> xpEvents;
        int levelEvents;
    };
    const std::vector<Case> cases = {
        {"just short", 1, 0, 99, false, 1, 99, {99}, 0},
        {"exactly the cap", 1, 99, 1, true, 2, 0, {}, 1},
        {"two levels at once", 1, 0, 260, true, 3, 10, {}, 1},
        {"reaching the top", 99, 3000, 150, true, 100, 0, {}, 1},
        {"far past the top", 98, 0, 10000000, true, 100, 0, {}, 1},
        {"at the top", 100, 0, 500, false, 100, 0, {}, 0},
        {"negative xp", 5, 10, -20, false, 5, -10, {-20}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level l;
        l.level = c.level;
        l.experience = c.experience;
        std::vector<int32_t> xpEvents;
        std::vector<std::pair<int32_t, int32_t>> seenAtLevelChange;
        // Both connections are declared after the level and vectors their lambdas refer to, so
        // they are destroyed first.
        ScopedConnection a = l.OnExperienceChange.Add([&](int32_t xp) {
            xpEvents.push_back(xp);
            EXPECT_EQ(l.experience, c.endExperience);
        });
        ScopedConnection b = l.OnLevelChange.Add([&] { seenAtLevelChange.push_back({l.level, l.experience}); });

        EXPECT_EQ(l.AddXP(c.xp), c.gained);
        EXPECT_EQ(l.level, c.endLevel);
        EXPECT_EQ(l.experience, c.endExperience);
        EXPECT_EQ(xpEvents, c.xpEvents);
        ASSERT_EQ(int(seenAtLevelChange.size()), c.levelEvents);
        // Listeners read the final numbers: never a level above the top.
        for (const auto& seen : seenAtLevelChange) EXPECT_EQ(seen, std::make_pair(c.endLevel, c.endExperience));
    }
}

TEST(Level, BarFillAndTop) {
    Level l;
    l.level = 4;
    l.experience = 100;
    EXPECT_FLOAT_EQ(l.xpPercent(), 0.5f);
    EXPECT_FALSE(l.isMaxLevel());

    l.level = 99;
    EXPECT_FALSE(l.isMaxLevel());
    l.level = 100;
    EXPECT_TRUE(l.isMaxLevel());
    l.level = 1;
    l.experience = 0;
    EXPECT_TRUE(l.AddXP(100));
    EXPECT_EQ(l.level, 2);
}
