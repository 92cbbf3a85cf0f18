#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

// Moves a background layer horizontally with a reference object at a fraction of its speed.
class ParallaxMover : public Component {
public:
    Ref<GameObject> referenceObject;
    float distance = 1.2f;
    bool keepPosition = false;
    float offset = 0;
    bool haveOffset = false;
    float newXpos = 0;

    void Update(float dt) override;
};

} // namespace bakery
