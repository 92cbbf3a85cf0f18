/*
 * Adds, takes, compares and prints an amount held as whole dollars and whole cents. The float and
 * Money overloads reduce their argument to a dollars and cents pair and pass it to the integer
 * overloads, which carry or borrow between the two fields. Those raise OnMoneyChange after both
 * fields are written, so a listener reads the new balance.
 */
#include "core/Money.h"

#include <cmath>
#include <limits>

namespace bakery {
namespace {

// C++20 defines the narrowing conversion as wrapping, which is what a 32-bit field does.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(v); }

// A float outside the int range (or NaN) would make the plain conversion undefined.
int32_t ToInt32(float whole) {
    // NaN fails both comparisons below, so it must be caught before the cast.
    if (std::isnan(whole)) return 0;
    // The largest int32_t has no exact float, so the test is against the next value up; the lowest
    // one has, and may go through the cast.
    if (whole >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (whole < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

std::string GroupThousands(uint64_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // The comma depends on how many digits are left: 1234567 gets one at i = 1 (six left) and
        // i = 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

void Money::addMoney(int32_t d, int32_t c) {
    if (d < 0) d = 0;
    if (c < 0) c = 0;
    const int64_t sum = int64_t(cents) + c;
    const int64_t carry = static_cast<int64_t>(std::floor(static_cast<float>(sum) / 100.0f));
    dollars = Wrap32(int64_t(dollars) + carry + d);
    cents = Wrap32(sum % 100);
    OnMoneyChange.Raise(d, c);
}

void Money::addMoney(const Money& money) { addMoney(money.dollars, money.cents); }

void Money::addMoney(float moneyValue) {
    const float whole = std::floor(moneyValue);
    // This can come out as 100: 1.999 gives 1 dollar and 100 cents, which the integer form carries
    // to 2.00.
    const float c = std::nearbyint((moneyValue - whole) * 100.0f);
    addMoney(ToInt32(whole), ToInt32(c));
}

void Money::takeMoney(int32_t d, int32_t c) {
    const int64_t old = cents;
    int64_t newDollars = int64_t(dollars) - d;
    int64_t newCents = old - c;
    if (newCents < 0) {
        // With 25 cents held and 250 taken, newCents is -225 and k is 2, so three dollars are
        // borrowed and 75 cents remain. The -1 keeps an exact hundred from borrowing one dollar
        // too many: 0 held and 100 taken gives k = 0.
        const int64_t k = (int64_t(c) - 1 - old) / 100;
        newDollars -= 1 + k;
        newCents += 100 * (1 + k);
    }
    dollars = Wrap32(newDollars);
    cents = Wrap32(newCents);
    OnMoneyChange.Raise(Wrap32(-int64_t(d)), Wrap32(-int64_t(c)));
}

void Money::takeMoney(const Money& money) { takeMoney(money.dollars, money.cents); }

void Money::takeMoney(float moneyValue) {
    const float whole = std::floor(moneyValue);
    const float c = std::floor((moneyValue - whole) * 100.0f);
    takeMoney(ToInt32(whole), ToInt32(c));
}

// p is a fraction, not a number of percent: 0.25 adds a quarter of the balance.
void Money::increaseByPercent(float p) { addMoney(getMoneyValue() * p); }

void Money::reduceByPercent(float p) { takeMoney(getMoneyValue() * p); }

Money Money::getMultipliedValue(int32_t times) const {
    Money result(0, 0);
    // Zero or negative times leaves the result at $0.
    for (int32_t i = 0; i < times; ++i) result.addMoney(dollars, cents);
    return result;
}

bool Money::canAfford(const Money& m) const { return canAfford(m.dollars, m.cents); }

bool Money::canAfford(int32_t costDollars, int32_t costCents) const {
    return dollars > costDollars || (dollars == costDollars && cents >= costCents);
}

float Money::getMoneyValue() const { return static_cast<float>(cents) / 100.0f + static_cast<float>(dollars); }

std::string Money::getMoneyString(bool alwaysShowCents) const {
    // Built from the exact total, not from getMoneyValue(): above $131,072 a float can no
    // longer hold every cent and the text would drift ($131,072.01 read as $131,072.02).
    // Cents are left off only when the cents field itself is 0.
    return CentsString(TotalCents(), alwaysShowCents || cents != 0);
}

std::string Money::CentsString(int64_t total, bool alwaysShowCents) {
    // Negated as unsigned, so the lowest int64_t has a magnitude too.
    const uint64_t magnitude = total < 0 ? 0 - uint64_t(total) : uint64_t(total);
    std::string text = total < 0 ? "-$" : "$";
    text += GroupThousands(magnitude / 100);
    if (!alwaysShowCents && magnitude % 100 == 0) return text;
    const unsigned centDigits = unsigned(magnitude % 100);
    text += '.';
    text += char('0' + centDigits / 10);
    text += char('0' + centDigits % 10);
    return text;
}

void Money::Clear() {
    dollars = 0;
    cents = 0;
    OnMoneyChange.Raise(0, 0);
}

} // namespace bakery
