#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace bakery {

// Unix seconds; services take one so tests can move time on.
using ServerClock = std::function<int64_t()>;

inline int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace bakery
