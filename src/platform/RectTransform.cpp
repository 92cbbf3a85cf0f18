/*
 * Turns anchors, offsets, pivot and scale into rectangles. The setters rewrite sizeDelta and
 * anchoredPosition from the wanted corners; WorldRect and WorldScale climb the parents up to the
 * root and work the result out anew on each call.
 */
#include "platform/RectTransform.h"

#include "platform/GameObject.h"

namespace bakery {

void RectTransform::SetOffsetMin(Vec2 v) {
    // Read before the fields change, so the opposite corner stays put. With it at (100, 50), v
    // (20, 10) and pivot 0.5, the size becomes (80, 40) and the position (60, 30).
    const Vec2 offsetMax = OffsetMax();
    sizeDelta = offsetMax - v;
    anchoredPosition = v + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offsetMin = OffsetMin();
    sizeDelta = v - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

void RectTransform::SetInset(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsetMin({left, bottom});
    // Upper offsets count from the parent's far corner, so an inset is negative.
    SetOffsetMax({-right, -top});
}

Rect RectTransform::LocalRect(const Rect& parent) const {
    const Vec2 aMin{parent.x + parent.w * anchorMin.x, parent.y + parent.h * anchorMin.y};
    const Vec2 aMax{parent.x + parent.w * anchorMax.x, parent.y + parent.h * anchorMax.y};
    const Vec2 mn = aMin + OffsetMin();
    const Vec2 mx = aMax + OffsetMax();
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

Rect RectTransform::WorldRect() const {
    const GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    if (!parent) {
        const Rect r = LocalRect(kRootRect);
        // Scale about the pivot.
        const Vec2 p{r.x + r.w * pivot.x, r.y + r.h * pivot.y};
        return {p.x - r.w * pivot.x * localScale.x, p.y - r.h * pivot.y * localScale.y, r.w * localScale.x,
                r.h * localScale.y};
    }
    const Rect pr = parent->rect.WorldRect();
    const Vec2 ps = parent->rect.WorldScale();
    // Lay out in the parent's unscaled frame, then map into its scaled world rectangle.
    const Rect unscaledParent{0, 0, ps.x != 0 ? pr.w / ps.x : 0, ps.y != 0 ? pr.h / ps.y : 0};
    const Rect r = LocalRect(unscaledParent);
    const Vec2 p{r.x + r.w * pivot.x, r.y + r.h * pivot.y};
    const float w = r.w * localScale.x, h = r.h * localScale.y;
    const Vec2 local{p.x - w * pivot.x, p.y - h * pivot.y};
    return {pr.x + local.x * ps.x, pr.y + local.y * ps.y, w * ps.x, h * ps.y};
}

Vec2 RectTransform::WorldPosition() const {
    const Rect r = WorldRect();
    return {r.x + r.w * pivot.x, r.y + r.h * pivot.y};
}

Vec2 RectTransform::WorldScale() const {
    const GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    const Vec2 ps = parent ? parent->rect.WorldScale() : Vec2{1, 1};
    return ps * localScale;
}

} // namespace bakery
