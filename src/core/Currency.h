#pragma once
#include "platform/runtime/Event.h"

#include <cstdint>

namespace bakery {

// A whole amount held within MIN_ALLOWED..MAX_ALLOWED. Shared by reference like a balance;
// it is not copyable because its listeners belong to this one object.
class Currency {
public:
    // `change`: new minus old amount, as asked for, before the limits are applied.
    using OnCurrencyChangeEvent = Event<int32_t>;

    static constexpr int32_t MIN_ALLOWED = 0;
    static constexpr int32_t MAX_ALLOWED = 999999999;

    OnCurrencyChangeEvent OnCurrencyChange;

    // Goes through SetAmount, so an out-of-range start is limited (and logged) at once.
    explicit Currency(int32_t amount);

    int32_t Amount() const { return _amount; }
    // Listeners run before the limits are applied and are told the unlimited difference;
    // an amount outside the range is then limited and logged.
    void SetAmount(int32_t value);

private:
    int32_t _amount = 0;
};

} // namespace bakery
