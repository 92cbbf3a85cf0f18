/*
 * Checks the arithmetic, change events, comparison, text and JSON reading of an amount held as
 * whole dollars plus cents. Tests of changing operations hand a table to one shared runner, which
 * applies each operation to a new amount and compares both the stored result and the reported
 * change. The rest call the amount directly. A negative amount keeps its cents positive, so -0.50
 * is stored as -1 dollar and 50 cents, and many expected values below rely on this form.
 */
#include "core/Money.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace bakery;

namespace {

using Pair = std::pair<int32_t, int32_t>;

Pair Of(const Money& m) { return {m.dollars, m.cents}; }

// Records every (changeD, changeC) the money reports.
struct Recorder {
    // Declared before the connection, so the list exists before the listener can be called and
    // outlives the connection on destruction.
    std::vector<Pair> calls;
    ScopedConnection connection;
    // The listener keeps a pointer to this recorder, so a recorder must stay where it was built; a
    // copy's list would not receive the calls.
    explicit Recorder(Money& m)
        : connection(m.OnMoneyChange.Add([this](int32_t d, int32_t c) {
              calls.push_back({d, c});
          })) {}
};

// One row of a change table. The reported pair is what the listener hears, which can differ from
// the difference between start and expected, as when cents carry into dollars.
struct ChangeCase {
    const char* name;
    Pair start;
    std::function<void(Money&)> op;
    Pair expected;
    Pair reported;
};

// Every row gets its own amount and recorder, so rows cannot affect each other. Exactly one report
// is required even when nothing changes, in which case the row expects a report of 0, 0.
void RunChangeCases(const std::vector<ChangeCase>& cases) {
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Money m(tc.start.first, tc.start.second);
        Recorder rec(m);
        tc.op(m);
        EXPECT_EQ(Of(m), tc.expected);
        EXPECT_EQ(rec.calls, std::vector<Pair>{tc.reported}); // exactly once, after the change
    }
}

} // namespace

// Each negative part is replaced by zero on its own, so adding 2 dollars and -30 cents adds 2
// dollars. The report carries the parts before the carry: 250 cents are reported as 0, 250
// although 3.75 becomes 6.25.
TEST(Money, AddCarriesCentsAndIgnoresNegativeParts) {
    RunChangeCases({
        {"plain carry", {3, 75}, [](Money& m) { m.addMoney(1, 50); }, {5, 25}, {1, 50}},
        {"cents over a dollar", {3, 75}, [](Money& m) { m.addMoney(0, 250); }, {6, 25}, {0, 250}},
        {"exactly one dollar", {0, 99}, [](Money& m) { m.addMoney(0, 1); }, {1, 0}, {0, 1}},
        {"negative dollars", {5, 0}, [](Money& m) { m.addMoney(-5, 0); }, {5, 0}, {0, 0}},
        {"negative cents", {5, 10}, [](Money& m) { m.addMoney(2, -30); }, {7, 10}, {2, 0}},
        {"another money", {1, 60}, [](Money& m) { m.addMoney(Money(2, 50)); }, {4, 10}, {2, 50}},
    });
}

// Cents that fall below zero are raised by as many whole dollars as needed. Taking 150 cents from
// 10.05 leaves -145, so two dollars are borrowed and 8.55 remains. A remainder of exactly -300
// borrows three dollars, not four. The report is the taken amount with its signs turned, and no
// check stops the balance from going below zero.
TEST(Money, TakeBorrowsWholeDollarsAndMayGoNegative) {
    RunChangeCases({
        {"borrow one", {5, 0}, [](Money& m) { m.takeMoney(3, 50); }, {1, 50}, {-3, -50}},
        {"borrow two", {10, 5}, [](Money& m) { m.takeMoney(0, 150); }, {8, 55}, {0, -150}},
        {"last cent", {1, 0}, [](Money& m) { m.takeMoney(0, 1); }, {0, 99}, {0, -1}},
        {"cents a whole dollar", {0, 0}, [](Money& m) { m.takeMoney(0, 100); }, {-1, 0}, {0, -100}},
        {"cents several dollars", {0, 5}, [](Money& m) { m.takeMoney(0, 305); }, {-3, 0}, {0, -305}},
        {"below zero", {2, 0}, [](Money& m) { m.takeMoney(3, 0); }, {-1, 0}, {-3, 0}},
        {"negative take adds", {1, 50}, [](Money& m) { m.takeMoney(-2, -30); }, {3, 80}, {2, 30}},
        {"another money", {4, 10}, [](Money& m) { m.takeMoney(Money(2, 50)); }, {1, 60}, {-2, -50}},
    });
}

TEST(Money, FloatFormsRoundAddsButFloorTakesInSinglePrecision) {
    RunChangeCases({
        // 19.99f is 19.9899998: the add rounds to 99 cents, the take cuts down to 98.
        {"add 19.99", {0, 0}, [](Money& m) { m.addMoney(19.99f); }, {19, 99}, {19, 99}},
        {"take 19.99", {100, 0}, [](Money& m) { m.takeMoney(19.99f); }, {80, 2}, {-19, -98}},
        {"add 1.006", {0, 0}, [](Money& m) { m.addMoney(1.006f); }, {1, 1}, {1, 1}},
        {"take 1.006", {5, 0}, [](Money& m) { m.takeMoney(1.006f); }, {4, 0}, {-1, 0}},
        // floor(-1.5) is -2 dollars, ignored by the add; the remaining 0.5 is kept.
        {"add -1.5", {0, 0}, [](Money& m) { m.addMoney(-1.5f); }, {0, 50}, {0, 50}},
        {"half cent to even, down", {0, 0}, [](Money& m) { m.addMoney(0.125f); }, {0, 12}, {0, 12}},
        {"half cent to even, up", {0, 0}, [](Money& m) { m.addMoney(0.375f); }, {0, 38}, {0, 38}},
        {"almost a dollar", {0, 0}, [](Money& m) { m.addMoney(0.999f); }, {1, 0}, {0, 100}},
        {"take a half cent", {1, 0}, [](Money& m) { m.takeMoney(0.125f); }, {0, 88}, {0, -12}},
        {"NaN adds nothing", {1, 0}, [](Money& m) { m.addMoney(std::nanf("")); }, {1, 0}, {0, 0}},
    });
}

// The percentage is a fraction, 0.1 for 10%, and the resulting amount follows the rounding of the
// float add or take. Clear reports 0, 0 whatever was removed, so a listener has to read the new
// balance instead of summing reports.
TEST(Money, PercentChangesGoThroughTheFloatForms) {
    RunChangeCases({
        {"increase 10%", {10, 0}, [](Money& m) { m.increaseByPercent(0.1f); }, {11, 0}, {1, 0}},
        {"double", {19, 99}, [](Money& m) { m.increaseByPercent(1.0f); }, {39, 98}, {19, 99}},
        {"reduce half", {3, 0}, [](Money& m) { m.reduceByPercent(0.5f); }, {1, 50}, {-1, -50}},
        // Taking the whole of 19.99 floors to 19.98 and leaves a cent behind.
        {"reduce all", {19, 99}, [](Money& m) { m.reduceByPercent(1.0f); }, {0, 1}, {-19, -98}},
        {"clear", {7, 25}, [](Money& m) { m.Clear(); }, {0, 0}, {0, 0}},
        {"clear when zero", {0, 0}, [](Money& m) { m.Clear(); }, {0, 0}, {0, 0}},
    });
}

// Dollars and cents are multiplied separately and then carried: 1.40 times 3 is 3 dollars and 120
// cents, stored as 4.20. A zero or negative factor gives zero.
TEST(Money, MultipliedValueIsANewQuietObject) {
    Money price(1, 40);
    Recorder rec(price);
    Money three = price.getMultipliedValue(3);
    EXPECT_EQ(Of(three), Pair(4, 20));
    EXPECT_FALSE(three.OnMoneyChange.HasListeners());
    EXPECT_EQ(Of(price.getMultipliedValue(0)), Pair(0, 0));
    EXPECT_EQ(Of(price.getMultipliedValue(-2)), Pair(0, 0));
    EXPECT_EQ(Of(price), Pair(1, 40));
    EXPECT_TRUE(rec.calls.empty());
}

TEST(Money, CopiesCarryTheValueButNeverTheListeners) {
    Money cash(10, 0);
    Recorder rec(cash);

    Money copy(cash);
    EXPECT_EQ(Of(copy), Pair(10, 0));
    EXPECT_FALSE(copy.OnMoneyChange.HasListeners());
    // Changing the copy must leave the source at 10.00 and its recorder silent.
    copy.addMoney(1, 0);
    EXPECT_EQ(Of(cash), Pair(10, 0));

    // Assigning a loaded value keeps the balance's own listeners and, like writing the
    // fields, tells nobody.
    cash = Money(3, 30);
    cash.dollars = 4;
    EXPECT_EQ(Of(cash), Pair(4, 30));
    EXPECT_TRUE(rec.calls.empty());
    cash.addMoney(0, 5);
    EXPECT_EQ(rec.calls, (std::vector<Pair>{{0, 5}}));

    // A holder of the shared balance sees changes made through any other holder.
    Money& held = cash;
    // A reference is the same object, so the take reaches the recorder as its second call: 4.35
    // less one dollar is 3.35.
    held.takeMoney(1, 0);
    EXPECT_EQ(Of(cash), Pair(3, 35));
    EXPECT_EQ(rec.calls.size(), 2u);
}

// Cents matter only when the dollars are equal, so 11.00 affords 10.99. The pair -1, 50 is worth
// -0.50 and cannot afford zero. Both overloads must agree.
TEST(Money, CanAffordComparesDollarsThenCents) {
    struct Case {
        Pair have, cost;
        bool affords;
    };
    const std::vector<Case> cases = {
        {{10, 0}, {10, 0}, true},  {{10, 0}, {10, 1}, false}, {{10, 1}, {10, 0}, true}, {{11, 0}, {10, 99}, true},
        {{9, 99}, {10, 0}, false}, {{-1, 50}, {0, 0}, false}, {{0, 0}, {0, 0}, true},
    };
    for (const auto& c : cases) {
        Money have(c.have.first, c.have.second);
        Money cost(c.cost.first, c.cost.second);
        SCOPED_TRACE(have.getMoneyString(true) + " vs " + cost.getMoneyString(true));
        EXPECT_EQ(have.canAfford(cost), c.affords);
        EXPECT_EQ(have.canAfford(c.cost.first, c.cost.second), c.affords);
    }
}

TEST(Money, ValueIsSinglePrecision) {
    EXPECT_EQ(Money(-1, 50).getMoneyValue(), -0.5f);
    EXPECT_EQ(Money(12, 5).getMoneyValue(), 12.05f);
    // Above 2^17 dollars the float cannot hold every cent any more.
    EXPECT_EQ(Money(131072, 1).getMoneyValue(), 131072.015625f);
}

// The text has to come from whole-number arithmetic wider than 32 bits: the magnitude of INT_MIN
// does not fit in an int32_t, and INT_MAX cents add another 21,474,836.47 to the dollars. Leaving
// out alwaysShowCents drops the cents only when they are zero.
TEST(Money, StringIsExactForEveryValue) {
    struct Case {
        Pair money;
        bool alwaysShowCents;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{0, 0}, true, "$0.00"},
        {{0, 0}, false, "$0"},
        {{12, 0}, false, "$12"},
        {{12, 0}, true, "$12.00"},
        {{12, 5}, false, "$12.05"},
        {{500, 0}, false, "$500"},
        {{999, 99}, true, "$999.99"},
        {{1000, 0}, true, "$1,000.00"},
        {{1234, 50}, true, "$1,234.50"},
        {{-3, 75}, true, "-$2.25"},
        {{-4, 75}, true, "-$3.25"},
        {{-1, 50}, true, "-$0.50"},
        {{-1, 50}, false, "-$0.50"},
        {{-1234567, 0}, false, "-$1,234,567"},
        {{131072, 1}, true, "$131,072.01"},
        {{1000000, 5}, true, "$1,000,000.05"},
        {{INT_MAX, 99}, true, "$2,147,483,647.99"},
        {{INT_MIN, 0}, true, "-$2,147,483,648.00"},
        {{INT_MIN, 1}, true, "-$2,147,483,647.99"},
        // Unnormalised cents, as the constructor may store them, still read as their value.
        {{1, 250}, true, "$3.50"},
        {{1, 100}, false, "$2.00"},
        {{1, -50}, true, "$0.50"},
        {{0, -1}, true, "-$0.01"},
        {{INT_MAX, INT_MAX}, true, "$2,168,958,483.47"},
    };
    for (const auto& c : cases) {
        const Money m(c.money.first, c.money.second);
        SCOPED_TRACE(std::to_string(m.dollars) + ", " + std::to_string(m.cents));
        EXPECT_EQ(m.getMoneyString(c.alwaysShowCents), c.text);
    }
}

// Below 2^17 dollars the float still pins every cent, so the text must read exactly what
// the float would print.
TEST(Money, StringMatchesTheFloatWhereTheFloatIsExact) {
    // Builds the expected text independently from the printed float. A comma goes in wherever the
    // digits left before the point are a multiple of three: 131072 has its point at index 6, so
    // one is placed before index 3. The check on i prevents a leading comma in numbers such as
    // 123456.
    auto fromFloat = [](float value) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(std::fabs(value)));
        std::string digits(buf);
        const size_t point = digits.find('.');
        std::string grouped;
        for (size_t i = 0; i < point; ++i) {
            if (i > 0 && (point - i) % 3 == 0) grouped += ',';
            grouped += digits[i];
        }
        return std::string(value < 0 ? "-$" : "$") + grouped + digits.substr(point);
    };
    // -131072 may be included because positive cents move it towards zero, so its magnitude never
    // exceeds 2^17.
    for (int32_t d : {-131072, -131071, -100000, -1000, -1, 0, 1, 999, 1000, 65536, 123456, 131071}) {
        for (int32_t c = 0; c < 100; ++c) {
            const Money m(d, c);
            ASSERT_EQ(m.getMoneyString(true), fromFloat(m.getMoneyValue())) << d << ", " << c;
        }
    }
}

// 2147483648 is one more than an int32_t holds, and 18446744073709551615 is the largest unsigned
// 64-bit number, which would read as -1 if treated as signed. Both must be refused with the number
// quoted as written. Missing fields count as zero, while unknown ones are errors.
TEST(Money, DataAmountsReadWholeDollarsAndCentsOrSayWhatIsWrong) {
    const struct {
        const char* json;
        // Compared only when the read succeeds; the zeros in the error rows are not checked.
        int32_t dollars, cents;
        const char* error; // empty: read
    } cases[] = {
        {R"({"dollars": 12, "cents": 5})", 12, 5, ""},
        {R"({"dollars": 3})", 3, 0, ""},
        {R"({"cents": 99})", 0, 99, ""},
        {R"({})", 0, 0, ""},
        {R"({"dollars": 2147483647, "cents": 0})", 2147483647, 0, ""},
        {R"({"dollars": 1, "cents": 100})", 0, 0, "money \"cents\" must be a whole number within 0..99, found 100"},
        {R"({"dollars": -1})", 0, 0, "money \"dollars\" must be a whole number >= 0, found -1"},
        {R"({"dollars": 2147483648})", 0, 0, "money \"dollars\" must be a whole number >= 0, found 2147483648"},
        {R"({"dollars": 18446744073709551615})", 0, 0,
         "money \"dollars\" must be a whole number >= 0, found 18446744073709551615"},
        {R"({"dollars": 1.5})", 0, 0, "money \"dollars\" must be a whole number >= 0, found a fraction"},
        {R"({"cents": "5"})", 0, 0, "money \"cents\" must be a whole number within 0..99, found a text"},
        {R"({"dollars": 1, "pennies": 2})", 0, 0, "unknown money field \"pennies\""},
        {R"(4.5)", 0, 0, "money must be {\"dollars\": whole >= 0, \"cents\": 0..99}, found a fraction"},
        {R"([1, 2])", 0, 0, "money must be {\"dollars\": whole >= 0, \"cents\": 0..99}, found a list"},
    };
    for (const auto& c : cases) {
        // The parser throws on malformed text, so every row has to be valid JSON and differ only
        // in its content.
        const Result<Money> read = Money::FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(read.Ok(), c.error[0] == '\0') << c.json;
        if (read) {
            EXPECT_EQ(Of(*read), (Pair{c.dollars, c.cents})) << c.json;
        } else {
            EXPECT_EQ(read.Error(), c.error) << c.json;
        }
    }
}
