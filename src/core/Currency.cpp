#include "core/Currency.h"

#include "platform/system/Log.h"

namespace bakery {

Currency::Currency(int32_t amount) { SetAmount(amount); }

void Currency::SetAmount(int32_t value) {
    const int32_t old = _amount;
    _amount = value;
    // Wraps rather than overflowing when a far negative value replaces a large amount.
    OnCurrencyChange.Raise(static_cast<int32_t>(int64_t(value) - old));
    if (_amount < MIN_ALLOWED) {
        _amount = MIN_ALLOWED;
        Log::Warning("Currency went below MIN_ALLOWED!");
    }
    if (_amount > MAX_ALLOWED) {
        _amount = MAX_ALLOWED;
        Log::Warning("Currency went above MAX_ALLOWED!");
    }
}

} // namespace bakery
