/*
 * Works out rectangles from anchors, offsets, pivot and scale, and turns wanted edges or sizes
 * back into the stored fields. LocalRect does the anchor arithmetic in the parent's frame, and
 * WorldRectIn adds scale to it. WorldRect and WorldScale recurse through the owner's parents, and
 * nothing is cached, so each call climbs to the root again.
 */
#include "platform/scene/RectTransform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace bakery {
namespace {

// A parent scaled to 0 gives its children an empty frame instead of infinities or NaN.
float SafeDiv(float a, float b) { return b != 0 ? a / b : 0; }

// Turns {100, 0, -40, 20} into {60, 0, 40, 20}, the same area with positive sides.
Rect Normalized(const Rect& r) {
    Rect n = r;
    if (n.w < 0) n.x += n.w, n.w = -n.w;
    if (n.h < 0) n.y += n.h, n.h = -n.h;
    return n;
}

} // namespace

void RectTransform::SetOffsetMin(Vec2 v) {
    // Read first, because the new size would move it. With the pivot at 0.5 and the far corner at
    // 50, a minimum of -30 gives size 80 and position -30 + 40 = 10, so the far corner is still
    // 50.
    const Vec2 offsetMax = OffsetMax();
    SetSizeDelta(offsetMax - v);
    SetAnchoredPosition(v + sizeDelta_ * pivot_);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offsetMin = OffsetMin();
    SetSizeDelta(v - offsetMin);
    SetAnchoredPosition(offsetMin + sizeDelta_ * pivot_);
}

void RectTransform::SetInset(float left, float bottom, float right, float top) {
    SetAnchorMin({0, 0});
    SetAnchorMax({1, 1});
    SetOffsetMin({left, bottom});
    // Offsets point right and up from the anchors, so insets on these sides are negative: 10 all
    // round in 800 x 480 gives {10, 10, 780, 460}.
    SetOffsetMax({-right, -top});
}

// The default fields in an 800 x 480 parent put both anchors at (400, 240) and give {350, 190,
// 100, 100}.
Rect RectTransform::LocalRect(const Rect& parent) const {
    const Vec2 aMin{parent.x + parent.w * anchorMin_.x, parent.y + parent.h * anchorMin_.y};
    const Vec2 aMax{parent.x + parent.w * anchorMax_.x, parent.y + parent.h * anchorMax_.y};
    const Vec2 mn = aMin + OffsetMin();
    const Vec2 mx = aMax + OffsetMax();
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

Rect RectTransform::WorldRectIn(const Rect& parentWorld, Vec2 ps) const {
    // Lay out in the parent's unscaled frame, scale about our pivot_, then map
    // into the parent's scaled world rectangle.
    const Rect unscaledParent{0, 0, SafeDiv(parentWorld.w, ps.x), SafeDiv(parentWorld.h, ps.y)};
    // For a parent at {0, 0, 400, 240} with scale 0.5, the frame is 800 x 480 again. Default
    // fields with our own scale at 2 grow to {300, 140, 200, 200} about the pivot and land at
    // {150, 70, 100, 100}.
    const Rect r = LocalRect(unscaledParent);
    const Vec2 p{r.x + r.w * pivot_.x, r.y + r.h * pivot_.y};
    const float w = r.w * localScale_.x, h = r.h * localScale_.y;
    const Vec2 local{p.x - w * pivot_.x, p.y - h * pivot_.y};
    return {parentWorld.x + local.x * ps.x, parentWorld.y + local.y * ps.y, w * ps.x, h * ps.y};
}

Rect RectTransform::WorldRect() const {
    const GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    if (!parent) return WorldRectIn(kRootRect, {1, 1});
    return WorldRectIn(parent->rect.WorldRect(), parent->rect.WorldScale());
}

Vec2 RectTransform::WorldPosition() const {
    const Rect r = WorldRect();
    return {r.x + r.w * pivot_.x, r.y + r.h * pivot_.y};
}

Vec2 RectTransform::WorldScale() const {
    const GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    const Vec2 ps = parent ? parent->rect.WorldScale() : Vec2{1, 1};
    return ps * localScale_;
}

bool RectTransform::Contains(Vec2 layoutPoint) const { return Normalized(WorldRect()).Contains(layoutPoint); }

Vec2 RectTransform::ParentSize() const {
    const GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    return parent ? parent->rect.Size() : Vec2{kRootRect.w, kRootRect.h};
}

// Recurses with ParentSize up to the root; no scale enters into it.
Vec2 RectTransform::Size() const {
    const Vec2 ps = ParentSize();
    const Rect r = LocalRect({0, 0, ps.x, ps.y});
    return {r.w, r.h};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Vec2 ps = ParentSize();
    // The anchors already span part of the parent: from 0.25 to 0.75 of 800 is 400, so a size of
    // 500 stores 100. The pivot point stays where it is.
    if (axis == 0) SetSizeDelta({size - ps.x * (anchorMax_.x - anchorMin_.x), sizeDelta_.y});
    else SetSizeDelta({sizeDelta_.x, size - ps.y * (anchorMax_.y - anchorMin_.y)});
}

// On an axis with scale 0 the result is 0, so LocalToWorld cannot bring the point back.
Vec2 RectTransform::WorldToLocal(Vec2 layoutPoint) const {
    const Vec2 d = layoutPoint - WorldPosition();
    const Vec2 s = WorldScale();
    return {SafeDiv(d.x, s.x), SafeDiv(d.y, s.y)};
}

Vec2 RectTransform::LocalToWorld(Vec2 localPoint) const { return WorldPosition() + localPoint * WorldScale(); }

} // namespace bakery
