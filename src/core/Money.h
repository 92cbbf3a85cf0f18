#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/runtime/Event.h"
#include "platform/system/Result.h"

#include <cstdint>
#include <string>

namespace bakery {

// Whole dollars and whole cents kept apart, so that adding up prices never drifts.
//
// Shape: a Money is a value when copied and an identity when shared.
// - Copying (construction or assignment) copies only `dollars` and `cents`. A copy starts
//   with no listeners; an assigned-to object keeps its own listeners and, like writing the
//   fields directly, raises no event. So catalog prices, order totals and the result of
//   getMultipliedValue are plain values that nobody is listening to.
// - Long-lived balances (the player's cash, the tip jar) live in one owner; everyone else
//   holds a `Money&` or `Money*` to that object, so every change made through any holder is
//   seen by all of them and by the listeners of OnMoneyChange. Never copy such a balance in
//   order to change it: the change would land on the copy.
//
// The float forms work in single precision: 19.99 is held as 19.9899998, so adding it gives
// 99 cents while taking it (which floors the cents) gives 98. Balances depend on exactly
// these steps, so do not widen them to double.
//
// Arithmetic on the fields wraps at 32 bits instead of being undefined; no real balance
// comes near that.
class Money {
public:
    // (changeD, changeC): what was just added, negative for what was taken.
    using OnMoneyChangeEvent = Event<int32_t, int32_t>;

    int32_t dollars = 0;
    // Kept within 0..99 by the add and take operations; the constructor and direct writes
    // store whatever they are given.
    int32_t cents = 0;
    OnMoneyChangeEvent OnMoneyChange;

    Money() = default;
    Money(int32_t d, int32_t c) : dollars(d), cents(c) {}
    Money(const Money& other) : dollars(other.dollars), cents(other.cents) {}
    Money& operator=(const Money& other) {
        dollars = other.dollars;
        cents = other.cents;
        return *this;
    }

    // Negative parts are ignored, and reported as 0.
    void addMoney(int32_t d, int32_t c);
    void addMoney(const Money& money);
    // Whole dollars floored, the rest rounded to the nearest cent (halves to the even cent).
    void addMoney(float moneyValue);

    // Borrows whole dollars as needed; the result may go negative.
    void takeMoney(int32_t d, int32_t c);
    void takeMoney(const Money& money);
    // Whole dollars and cents both floored: a take never rounds up against the player.
    void takeMoney(float moneyValue);

    void increaseByPercent(float p);
    void reduceByPercent(float p);

    // `times` additions of this value to (0, 0); the result has no listeners.
    Money getMultipliedValue(int32_t times) const;

    bool canAfford(const Money& m) const;
    bool canAfford(int32_t costDollars, int32_t costCents) const;

    float getMoneyValue() const;
    // "$1,234.50", "-$3.25"; without alwaysShowCents a value with 0 cents reads "$500".
    std::string getMoneyString(bool alwaysShowCents) const;

    // The amount in cents, in 64 bits: sums of several amounts (a net worth) are made
    // in cents so they cannot wrap where one Money would.
    int64_t TotalCents() const { return int64_t(dollars) * 100 + cents; }
    // A total in cents written as getMoneyString writes an amount.
    static std::string CentsString(int64_t totalCents, bool alwaysShowCents);

    void Clear();

    // The one data form of an amount, wherever data holds one (catalog, scenes):
    // {"dollars": whole >= 0, "cents": 0..99}, either key may be left out (0). The
    // failure names the key and what it held.
    static Result<Money> FromJson(const nlohmann::json& j);
};

} // namespace bakery
