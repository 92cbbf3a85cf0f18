/*
 * Each update turns the reference's world x into a target x for this layer, then shifts the
 * layer's anchored position by what is missing.
 */
#include "ui/ParallaxMover.h"

namespace bakery {

void ParallaxMover::Update(float) {
    GameObject* ref = referenceObject.Get();
    if (distance == 0 || !ref) return;
    const float refX = ref->rect.WorldPosition().x;
    newXpos = refX / distance;
    if (keepPosition) {
        if (!haveOffset) {
            offset = GetGameObject()->rect.WorldPosition().x - refX;
            haveOffset = true;
        }
        newXpos += offset;
    }
    // Move by the difference, so the layer's own anchors and parents stay as authored.
    RectTransform& rt = GetGameObject()->rect;
    const float dx = newXpos - rt.WorldPosition().x;
    // The gap is in world units, the anchored position in the parent's: a gap of 30 under a parent
    // scaled by 2 is a step of 15. A scale of 0 cannot be divided by, so the layer then stays put.
    const float parentScale = GetGameObject()->Parent() ? GetGameObject()->Parent()->rect.WorldScale().x : 1.0f;
    if (parentScale != 0) {
        Vec2 at = rt.AnchoredPosition();
        at.x += dx / parentScale;
        rt.SetAnchoredPosition(at);
    }
}

} // namespace bakery
