#pragma once
#include <string_view>

namespace bakery {

// How a keyframe segment moves from its value to the next one.
enum class Easing { Linear, EaseIn, EaseOut, EaseInOut, Step };

// Maps the segment's linear progress u in [0, 1] to eased progress; Step holds
// the start value until the segment ends.
float Ease(Easing easing, float u);

// The data names: "linear", "easeIn", "easeOut", "easeInOut", "step".
bool ParseEasing(std::string_view name, Easing& out);
const char* ToString(Easing easing);

} // namespace bakery
