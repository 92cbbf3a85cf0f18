#pragma once
#include "platform/scene/Component.h"

namespace bakery {

// Settings shared by a whole subtree: its alpha multiplies every graphic below,
// `interactable` off makes its controls ignore the pointer, and `blocksRaycasts`
// off lets the pointer pass through it to whatever lies underneath.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    bool WantsUpdate() const override { return false; }

    // Evaluated over `object` and its ancestors.
    static float AlphaAt(const GameObject* object);
    static bool InteractableAt(const GameObject* object);
};

} // namespace bakery
