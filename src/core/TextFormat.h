#pragma once
#include <cstdint>
#include <string>

// How numbers and durations are written on screen: the oven bubbles, the cookbook, the
// oven popups, the counter's register and every count with thousands separators.
namespace bakery {

// A duration as the oven bubbles write it ("3 MINS"), empty at zero or below.
std::string secondsToTimeString(int32_t seconds);
// The value and unit of a duration in the largest unit it fills. All three round and
// pick their unit the same way, so a value and its suffix never disagree.
float SimplifySeconds(int32_t seconds);
std::string SimplifySecondsSuffix(int32_t seconds);
// SimplifySeconds written with at most one decimal ("#.#").
std::string SimplifySecondsText(int32_t seconds);
// A whole number with thousands separators ("N0"), as counts are written.
std::string FormatN0(long long value);
// Two decimals, no sign or grouping ("F2"), as the cash register shows amounts.
std::string FormatF2(float value);

} // namespace bakery
