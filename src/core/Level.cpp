#include "core/Level.h"

#include <cmath>
#include <limits>

namespace bakery {
namespace {

// A float outside the int range (or NaN, from a negative level) would make the plain
// conversion undefined.
int32_t ToInt32(float whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (whole < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

} // namespace

int32_t Level::xpCap(int32_t lvl) {
    // The curve is defined on the single-precision power; no level up to 101 lies near a half.
    const float steps = std::nearbyint(std::pow(static_cast<float>(lvl), FACTOR));
    return static_cast<int32_t>(int64_t(ToInt32(steps)) * BASE_XP);
}

int32_t Level::xpCap() const { return xpCap(level + 1); }

float Level::xpPercent() const { return static_cast<float>(experience) / static_cast<float>(xpCap(level + 1)); }

bool Level::isMaxLevel() const { return level >= MAX_LEVEL; }

bool Level::AddXP(int32_t xp) {
    if (level >= MAX_LEVEL) return false;
    experience = static_cast<int32_t>(int64_t(experience) + xp);
    int32_t cap = xpCap(level + 1);
    if (experience < cap) {
        OnExperienceChange.Raise(xp);
        return false;
    }
    while (experience >= cap) {
        experience -= cap;
        ++level;
        cap = xpCap(level + 1);
    }
    if (level >= MAX_LEVEL) {
        level = MAX_LEVEL;
        experience = 0;
    }
    OnLevelChange.Raise();
    return true;
}

} // namespace bakery
