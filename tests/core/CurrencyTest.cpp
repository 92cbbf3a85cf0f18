/*
 * Checks how a Currency keeps its amount between MIN_ALLOWED and MAX_ALLOWED, and what it tells
 * listeners and the log on the way. An assignment first stores the raw value and raises
 * OnCurrencyChange with the raw difference, and only then cuts the amount and logs a warning.
 * Construction applies the same limits. The warning counts rely on the shared log being cleared
 * just before the step under test.
 */
#include "core/Currency.h"

#include "platform/system/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace bakery;

namespace {
constexpr const char* kBelow = "Currency went below MIN_ALLOWED!";
constexpr const char* kAbove = "Currency went above MAX_ALLOWED!";
} // namespace

TEST(Currency, AssignmentReportsTheUnlimitedChangeThenLimits) {
    struct Case {
        int32_t start, assigned;
        int32_t reported, kept;
        const char* warning; // nullptr: none
    };
    // From 5, assigning 1000000000 reports 1000000000 - 5 = 999999995, although only 999999999 is
    // kept. Assigning the value already held still raises the event, with a change of 0.
    const std::vector<Case> cases = {
        {3, -7, -10, 0, kBelow},
        {5, 42, 37, 42, nullptr},
        {5, 0, -5, 0, nullptr},
        {0, 999999999, 999999999, 999999999, nullptr},
        {5, 1000000000, 999999995, 999999999, kAbove},
        {999999999, INT_MAX, INT_MAX - 999999999, 999999999, kAbove},
        {7, 7, 0, 7, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.assigned));
        Currency money(c.start);
        std::vector<int32_t> changes;
        std::vector<int32_t> amountSeen;
        ScopedConnection conn = money.OnCurrencyChange.Add([&](int32_t change) {
            changes.push_back(change);
            amountSeen.push_back(money.Amount());
        });
        // Cleared after construction, so the count of one warning belongs to the assignment alone.
        Log::Clear();
        money.SetAmount(c.assigned);
        EXPECT_EQ(money.Amount(), c.kept);
        EXPECT_EQ(changes, std::vector<int32_t>{c.reported});
        // Listeners run before the limit, so they see the amount as assigned.
        EXPECT_EQ(amountSeen, std::vector<int32_t>{c.assigned});
        if (c.warning) {
            EXPECT_TRUE(Log::Contains(c.warning, LogLevel::Warning));
            EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
        } else {
            EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
        }
    }
}

TEST(Currency, ConstructionLimitsTheStartingAmount) {
    Log::Clear();
    EXPECT_EQ(Currency(-5).Amount(), Currency::MIN_ALLOWED);
    EXPECT_TRUE(Log::Contains(kBelow, LogLevel::Warning));
    Log::Clear();
    EXPECT_EQ(Currency(2000000000).Amount(), Currency::MAX_ALLOWED);
    EXPECT_TRUE(Log::Contains(kAbove, LogLevel::Warning));
    Log::Clear();
    EXPECT_EQ(Currency(250).Amount(), 250);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}
