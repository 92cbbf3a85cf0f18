#pragma once
#include "platform/scene/Vec2.h"

namespace bakery {

// What a UI element learns about the pointer, in root layout units.
struct PointerEvent {
    Vec2 position;      // where the pointer is now
    Vec2 pressPosition; // where it went down
    Vec2 delta;         // movement since the previous event of this gesture
    float heldSeconds = 0;
};

} // namespace bakery
