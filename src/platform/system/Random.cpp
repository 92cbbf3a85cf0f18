#include "platform/system/Random.h"

#include <cmath>

namespace bakery {

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int64_t> d(a, int64_t(b) - 1);
    return int(d(engine_));
}

float Random::Range(float a, float b) {
    if (!(b > a)) return a;
    // Closed interval: draw on [0, 1] (both ends reachable) and scale.
    const float t = Value();
    const float v = a + (b - a) * t;
    return std::fmin(std::fmax(v, a), b);
}

float Random::Value() {
    // 2^24 + 1 equally likely steps from 0 to 1 inclusive: every float step of [0, 1) at
    // that precision, and exactly 1.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    return float(d(engine_)) / float(1u << 24);
}

Random& Random::Current() {
    static Random shared;
    return shared;
}

} // namespace bakery
