#pragma once

namespace bakery {

struct ExtensionMethods {
    // Linear map of `value` from from1..to1 onto from2..to2, not clamped.
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
};

} // namespace bakery
