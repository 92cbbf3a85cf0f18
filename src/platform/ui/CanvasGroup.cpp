/*
 * Walks from the object itself up through its parents: alphas multiply, so 0.5 inside 0.5 gives
 * 0.25, while one group with interactable off refuses for everything below.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"

namespace bakery {

float CanvasGroup::AlphaAt(const GameObject* object) {
    float a = 1;
    for (const GameObject* o = object; o; o = o->Parent())
        if (const auto* g = o->GetComponent<CanvasGroup>()) a *= g->GetAlpha();
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->Parent())
        if (const auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

} // namespace bakery
