#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/DrawnState.h"

namespace bakery {

// Settings shared by a whole subtree: its alpha multiplies every graphic below,
// `interactable` off makes its controls ignore the pointer, and `blocksRaycasts`
// off lets the pointer pass through it to whatever lies underneath.
class CanvasGroup : public Component {
public:
    float GetAlpha() const { return alpha_; }
    void SetAlpha(float alpha) { DrawnState::Change(alpha_, alpha); }
    bool interactable = true;
    bool blocksRaycasts = true;

    bool WantsUpdate() const override { return false; }

    // Evaluated over `object` and its ancestors.
    static float AlphaAt(const GameObject* object);
    static bool InteractableAt(const GameObject* object);

private:
    float alpha_ = 1;
};

} // namespace bakery
