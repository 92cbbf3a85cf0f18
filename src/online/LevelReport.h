#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"

namespace bakery {

class Money;

// The level report's form and answer, kept apart from the request so both can be
// checked without a server.
class LevelReport {
public:
    static HttpFormFields Form(int32_t id, int32_t level, const Money& money);
    // Dollars and cents with exactly two decimals, made from the two whole numbers so
    // no float rounding can turn 12.05 into 12.04.
    static std::string MoneyText(const Money& money);
    // The whole answer as a decimal number (surrounding white space allowed), else 0.
    static int32_t ParseId(std::string_view body);
};

} // namespace bakery
