/*
 * Computes eased progress and converts easings to and from their data names through one shared
 * table. A new easing needs an entry there and a case in Ease.
 */
#include "platform/anim/Easing.h"

#include <algorithm>

namespace bakery {

namespace {
constexpr struct {
    const char* name;
    Easing easing;
} kNames[] = {
    {"linear", Easing::Linear},       {"easeIn", Easing::EaseIn}, {"easeOut", Easing::EaseOut},
    {"easeInOut", Easing::EaseInOut}, {"step", Easing::Step},
};
} // namespace

float Ease(Easing easing, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    // Quadratic curves: gentle enough for the short UI moves they drive.
    switch (easing) {
    case Easing::Linear: return u;
    case Easing::EaseIn: return u * u;
    case Easing::EaseOut: return 1.0f - (1.0f - u) * (1.0f - u);
    // The halves meet at 0.5: u = 0.25 gives 0.125, and u = 0.75 gives 1 - 2 * 0.0625 = 0.875.
    case Easing::EaseInOut: return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
    case Easing::Step: return u < 1.0f ? 0.0f : 1.0f;
    }
    return u;
}

// Leaves out unchanged when the name is unknown.
bool ParseEasing(std::string_view name, Easing& out) {
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.easing;
            return true;
        }
    return false;
}

const char* ToString(Easing easing) {
    for (const auto& n : kNames)
        if (n.easing == easing) return n.name;
    return "?";
}

} // namespace bakery
