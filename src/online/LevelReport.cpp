/*
 * Turns a level result into text form fields and reads the server's reply back as a number,
 * keeping no state and doing no networking.
 */
#include "online/LevelReport.h"

#include <charconv>
#include <cstdlib>

#include "core/Money.h"

namespace bakery {

HttpFormFields LevelReport::Form(int32_t id, int32_t level, const Money& money) {
    return {
        {"id", std::to_string(id)}, {"level", std::to_string(level)}, {"money", MoneyText(money)}, {"premium", "1"}};
}

std::string LevelReport::MoneyText(const Money& money) {
    // The sign comes from the total, not the dollars: 0 dollars and -5 cents give -5, printed as
    // -0.05.
    const int64_t totalCents = int64_t{money.dollars} * 100 + money.cents;
    const int64_t magnitude = std::llabs(totalCents);
    const int64_t cents = magnitude % 100;
    return std::string(totalCents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + (cents < 10 ? "0" : "") +
           std::to_string(cents);
}

int32_t LevelReport::ParseId(std::string_view body) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!body.empty() && isSpace(body.front())) body.remove_prefix(1);
    while (!body.empty() && isSpace(body.back())) body.remove_suffix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // "12abc" parses as 12 but stops early, so it gives 0, as do an empty body and a number beyond
    // int32_t.
    if (ec != std::errc() || end != body.data() + body.size()) return 0;
    return value;
}

} // namespace bakery
