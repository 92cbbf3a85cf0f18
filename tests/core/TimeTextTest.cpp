/*
 * Checks how a number of seconds becomes text in three forms: a long time string, a short value
 * with a separate suffix, and the rush hour banner. Each test walks a table of inputs and expected
 * strings and streams the input into the failure message, so a failing row names itself. The
 * functions are called directly on a number, with no session or engine behind them.
 */
#include <gtest/gtest.h>

#include "core/GameController.h"
#include "core/TextFormat.h"

using namespace bakery;

// A minute rounds up only from the second second past it: 61 is still 1 MIN, 62 is 2 MINS. Hours
// drop the remainder, so 7199 stays 1 HR, and 3599 reads 60 MINS because the hour form starts at
// 3600.
TEST(GameControllerTimeText, SecondsToTimeStringRoundsMinutesUpAndHoursDown) {
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {
        {0, ""},           {-5, ""},       {1, "1 SEC"},    {45, "45 SECS"}, {59, "59 SECS"},   {60, "1 MIN"},
        {61, "1 MIN"},     {62, "2 MINS"}, {115, "2 MINS"}, {121, "2 MINS"}, {122, "3 MINS"},   {180, "3 MINS"},
        {3599, "60 MINS"}, {3600, "1 HR"}, {7199, "1 HR"},  {7200, "2 HRS"}, {90000, "25 HRS"},
    };
    for (const auto& c : cases) EXPECT_EQ(secondsToTimeString(c.seconds), c.text) << c.seconds;
}

// Value and suffix must change unit at the same input. 3594 / 60 gives 59.9 MIN, but 3597 / 60 =
// 59.95 would round to 60, so both functions move on to 1 HR.
TEST(GameControllerTimeText, TheSimplifiedValueAndItsSuffixComeFromOneDecision) {
    const struct {
        int32_t seconds;
        const char* value;
        const char* suffix;
    } cases[] = {
        {30, "30", "SEC"},
        {60, "60", "SEC"},
        {61, "1", "MIN"},
        {90, "1.5", "MIN"},
        {600, "10", "MIN"},
        {3540, "59", "MIN"},
        {3541, "59", "MIN"},
        {3594, "59.9", "MIN"},
        {3597, "1", "HR"},
        {3599, "1", "HR"},
        {3600, "1", "HR"},
        {5400, "1.5", "HR"},
        {9000, "2.5", "HR"},
        // Hundreds of thousands of hours keep their tenth.
        {946287185, "262857.6", "HR"},
        {878115784, "243921.1", "HR"},
        {1904615737, "529059.9", "HR"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SimplifySecondsText(c.seconds), c.value) << c.seconds;
        EXPECT_EQ(SimplifySecondsSuffix(c.seconds), c.suffix) << c.seconds;
    }
    EXPECT_FLOAT_EQ(SimplifySeconds(90), 1.5f);
    EXPECT_FLOAT_EQ(SimplifySeconds(5400), 1.5f);
}

// The opening line holds down to exactly 115 seconds; just below, the countdown takes over.
TEST(GameControllerTimeText, RushHourBannerLines) {
    const struct {
        float left;
        const char* text;
    } cases[] = {
        {119.5f, "EXPECT MORE CUSTOMERS"}, {115.0f, "EXPECT MORE CUSTOMERS"}, {114.9f, "2 MINS REMAINING"},
        {114.0f, "2 MINS REMAINING"},      {60.4f, "1 MIN REMAINING"},        {59.4f, "59 SECS REMAINING"},
        {1.2f, "1 SEC REMAINING"},         {0.5f, "RUSH HOUR COMPLETE"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameController::RushHourLabel(c.left), c.text) << c.left;
}
