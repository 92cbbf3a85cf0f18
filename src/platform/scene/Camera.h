#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Vec2.h"

namespace bakery {

// An orthographic camera over the world layer. One world unit is 100 layout units
// at the default half-height of 2.4 (480 layout units tall).
class Camera : public Component {
public:
    float orthographicSize = 2.4f; // half the visible height, in world units

    // Width over height of the screen it renders to.
    float Aspect() const;
    // Position in world units: the object's layout position / 100.
    Vec2 Position() const;

    // The camera tagged "MainCamera", else the first one.
    static Camera* Main();
};

} // namespace bakery
