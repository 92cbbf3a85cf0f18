#pragma once
#include <string>

namespace bakery {

// A whole number with thousands separators, as the game writes counts ("12,500").
std::string FormatN0(long long value);

} // namespace bakery
