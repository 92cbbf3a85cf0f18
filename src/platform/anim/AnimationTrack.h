#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Vec2.h"
#include "platform/anim/Easing.h"

namespace bakery {

enum class AnimatedProperty { AnchoredPosition, Scale, Alpha, Active };

// "anchoredPosition", "scale", "alpha", "active".
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out);
const char* ToString(AnimatedProperty property);

// One value at one time. Scalars (alpha, active as 0/1) live in x; the easing
// shapes the segment from this key to the next.
struct Keyframe {
    float time = 0;
    Vec2 value;
    Easing easing = Easing::Linear;
};

// Keyframes of one property of one object, the object named by a path relative
// to the animated object ("" is that object itself).
class AnimationTrack {
public:
    std::string target;
    AnimatedProperty property = AnimatedProperty::AnchoredPosition;
    std::vector<Keyframe> keyframes; // sorted by time, at least one

    // Held at the first value before the first key and at the last after the last.
    Vec2 Sample(float time) const;
};

} // namespace bakery
