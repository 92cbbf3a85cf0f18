/*
 * Maps animated property names to values and back through one table, and samples a track at a
 * given time. Sample finds the two neighbouring keys by binary search and blends them with the
 * earlier key's easing.
 */
#include "platform/anim/AnimationTrack.h"

#include <algorithm>

namespace bakery {

namespace {
// Both lookups read this table, so a property without a row here cannot be parsed and prints as
// "?".
constexpr struct {
    const char* name;
    AnimatedProperty property;
} kNames[] = {
    {"anchoredPosition", AnimatedProperty::AnchoredPosition},
    {"scale", AnimatedProperty::Scale},
    {"alpha", AnimatedProperty::Alpha},
    {"active", AnimatedProperty::Active},
};
} // namespace

bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out) {
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.property;
            return true;
        }
    // An unknown name leaves `out` untouched.
    return false;
}

const char* ToString(AnimatedProperty property) {
    for (const auto& n : kNames)
        if (n.property == property) return n.name;
    return "?";
}

Vec2 AnimationTrack::Sample(float time) const {
    if (keyframes.empty()) return {};
    // First key strictly after `time`: two keys at one time make a jump, and at
    // that time the later value already holds.
    auto next = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keyframes.begin()) return keyframes.front().value;
    if (next == keyframes.end()) return keyframes.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // The divisor is above zero, since b lies strictly after `time` and a does not. With keys at 1
    // and 3 seconds, time 1.5 gives 0.25 before easing.
    const float u = Ease(a.easing, (time - a.time) / (b.time - a.time));
    return a.value + (b.value - a.value) * u;
}

} // namespace bakery
