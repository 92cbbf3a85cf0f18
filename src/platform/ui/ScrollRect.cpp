/*
 * Moves a content rectangle behind a viewport. Drag, wheel, spring, fling and direct positioning
 * all work out a target position and hand it to MoveContentTo, which wakes Update and raises
 * onValueChanged. Bounds are measured on world rectangles by BoundsOffset and converted through
 * the parent's scale to the units of the content's anchored position. While a drag lasts, Update
 * only samples the speed; once it ends, that velocity feeds the fling or the spring until the
 * content is at rest and within bounds, after which Update returns early.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CanvasGroup.h"

namespace bakery {
namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float MinOf(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float SizeOf(const Rect& r, int axis) { return axis == 0 ? r.w : r.h; }

// How far a pulled-out edge follows the finger: half as far at first, never past
// half the view.
float Resisted(float overshoot, float viewSize) {
    // The sign is kept: 100 past the edge of a 200 view moves the content 0.5 * 100 * 200 / 300 =
    // 33.3.
    if (viewSize <= 0) return 0;
    return 0.5f * overshoot * viewSize / (viewSize + std::fabs(overshoot));
}

// Critically damped spring towards `target`, solved exactly over `dt`.
float Spring(float current, float target, float& speed, float settleTime, float dt) {
    const float omega = 2.0f / std::max(settleTime, 1e-4f);
    const float offset = current - target;
    const float k = speed + omega * offset;
    const float decay = std::exp(-omega * dt);
    speed = (speed - omega * k * dt) * decay;
    return target + (offset + k * dt) * decay;
}

} // namespace

GameObject* ScrollRect::ViewportObject() const {
    GameObject* v = viewport_.Get();
    return v ? v : GetGameObject();
}

Rect ScrollRect::ClipRect() const { return ViewportObject()->rect.WorldRect(); }

Vec2 ScrollRect::ContentParentScale() const {
    const GameObject* c = content.Get();
    return c && c->Parent() ? c->Parent()->rect.WorldScale() : Vec2{1, 1};
}

// With a view from 0 to 200 and content that delta would place from 30 to 530, the result is -30
// at scale 1. An axis that is not scrolled, or has zero scale, stays 0.
Vec2 ScrollRect::BoundsOffset(Vec2 delta) const {
    const GameObject* c = content.Get();
    if (!c) return {};
    const Rect view = ClipRect();
    const Rect box = c->rect.WorldRect();
    const Vec2 scale = ContentParentScale();
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical) || At(scale, a) == 0) continue;
        const float vMin = MinOf(view, a), vSize = SizeOf(view, a);
        const float cSize = SizeOf(box, a);
        const float cMin = MinOf(box, a) + At(delta, a) * At(scale, a);
        float off = 0;
        // Content of 100 in a view of 300 with pivot y 1 rests 200 above the view's lower edge,
        // flush with the top.
        if (cSize < vSize)
            off = vMin + (vSize - cSize) * At(c->rect.Pivot(), a) - cMin; // short content rests by its pivot
        else if (cMin > vMin) off = vMin - cMin;
        else if (cMin + cSize < vMin + vSize) off = vMin + vSize - (cMin + cSize);
        // Rounding leaves crumbs after a spring-back; they must not keep the view awake.
        if (std::fabs(off) < 1e-3f) off = 0;
        At(out, a) = off / At(scale, a);
    }
    return out;
}

Vec2 ScrollRect::NormalizedPosition() const {
    const GameObject* c = content.Get();
    if (!c) return {};
    const Rect view = ClipRect();
    const Rect box = c->rect.WorldRect();
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        const float hidden = SizeOf(box, a) - SizeOf(view, a);
        const float shown = MinOf(view, a) - MinOf(box, a);
        // Content of 500 in a view of 200 hides 300; with 75 of it past the left edge the result
        // is 0.25. It leaves 0..1 while the content is pulled past an end, and content that fits
        // gives just 0 or 1.
        At(out, a) = hidden <= 0 ? (shown > 0 ? 1.0f : 0.0f) : shown / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}

void ScrollRect::SetAxis(int axis, float value) {
    GameObject* c = content.Get();
    if (!c) return;
    const Rect view = ClipRect();
    const Rect box = c->rect.WorldRect();
    const float hidden = SizeOf(box, axis) - SizeOf(view, axis);
    const float scale = At(ContentParentScale(), axis);
    if (hidden <= 0 || scale == 0) return;
    // The inverse of NormalizedPosition; value is not clamped, so one outside 0..1 puts the
    // content past its end.
    const float wantedMin = MinOf(view, axis) - value * hidden;
    Vec2 pos = c->rect.AnchoredPosition();
    At(pos, axis) += (wantedMin - MinOf(box, axis)) / scale;
    MoveContentTo(pos);
}

void ScrollRect::ScrollIntoView(const Rect& r) {
    GameObject* c = content.Get();
    if (!c) return;
    StopMovement();
    const Rect view = ClipRect();
    const Vec2 scale = ContentParentScale();
    Vec2 pos = c->rect.AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical) || At(scale, a) == 0) continue;
        const float vMin = MinOf(view, a), vMax = vMin + SizeOf(view, a);
        const float rMin = MinOf(r, a), rMax = rMin + SizeOf(r, a);
        // Left and top win when the part does not fit: y grows upwards.
        float shift = 0;
        if (a == 0) shift = rMin < vMin || SizeOf(r, a) > SizeOf(view, a) ? vMin - rMin : rMax > vMax ? vMax - rMax : 0;
        else shift = rMax > vMax || SizeOf(r, a) > SizeOf(view, a) ? vMax - rMax : rMin < vMin ? vMin - rMin : 0;
        At(pos, a) += shift / At(scale, a);
    }
    MoveContentTo(pos);
}

void ScrollRect::MoveContentTo(Vec2 p) {
    GameObject* c = content.Get();
    if (!c || c->rect.AnchoredPosition() == p) return;
    c->rect.SetAnchoredPosition(p);
    settled_ = false;
    onValueChanged.Raise(NormalizedPosition());
}

bool ScrollRect::AcceptsDrag() const {
    return content && IsActiveInHierarchy() && CanvasGroup::InteractableAt(GetGameObject());
}

bool ScrollRect::OnInitializeDrag(const PointerEvent&) {
    // Below this a list only creeps to rest; a tap on it is meant for the row.
    constexpr float kFlingSpeed = 50;
    // Read before StopMovement clears it. True makes UIInput withhold the click, so stopping a
    // fling does not press the row.
    const bool wasFlung = std::hypot(velocity.x, velocity.y) > kFlingSpeed;
    StopMovement();
    return wasFlung;
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    GameObject* c = content.Get();
    if (!c) return;
    dragging_ = true;
    settled_ = false;
    pointerStart_ = e.position;
    contentStart_ = c->rect.AnchoredPosition();
    previousPosition_ = contentStart_;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    GameObject* c = content.Get();
    if (!dragging_ || !c) return;
    const Vec2 scale = ContentParentScale();
    const Vec2 moved = e.position - pointerStart_;
    Vec2 pos = c->rect.AnchoredPosition();
    // Measured from the start of the drag rather than added up per event, so the elastic
    // resistance below is not applied twice to the same pull.
    if (horizontal && scale.x != 0) pos.x = contentStart_.x + moved.x / scale.x;
    if (vertical && scale.y != 0) pos.y = contentStart_.y + moved.y / scale.y;
    if (movementType != MovementType::Unrestricted) {
        const Vec2 off = BoundsOffset(pos - c->rect.AnchoredPosition());
        // First pulled fully inside; the elastic mode then gives back the resisted share. The
        // offset points inwards, hence the subtraction there.
        pos = pos + off;
        if (movementType == MovementType::Elastic) {
            const Rect view = ClipRect();
            if (off.x != 0) pos.x -= Resisted(off.x, view.w / std::max(scale.x, 1e-4f));
            if (off.y != 0) pos.y -= Resisted(off.y, view.h / std::max(scale.y, 1e-4f));
        }
    }
    MoveContentTo(pos);
}

bool ScrollRect::OnScroll(Vec2, float wheelDelta) {
    GameObject* c = content.Get();
    if (!c || (!horizontal && !vertical) || !AcceptsDrag()) return false;
    // Wheel up brings back what lies above (or, for a sideways list, to the left).
    Vec2 delta = vertical ? Vec2{0, -wheelDelta * scrollSensitivity} : Vec2{wheelDelta * scrollSensitivity, 0};
    Vec2 pos = c->rect.AnchoredPosition() + delta;
    // BoundsOffset reads the content where it still is, so the step is passed as delta. The
    // elastic mode is stopped at the ends here too, without any overshoot.
    if (movementType != MovementType::Unrestricted) pos = pos + BoundsOffset(delta);
    StopMovement();
    MoveContentTo(pos);
    return true;
}

// UIInput skips handlers that are not active in the hierarchy, so OnEndDrag may not arrive and the
// drag is ended here.
void ScrollRect::OnDisable() {
    dragging_ = false;
    StopMovement();
}

void ScrollRect::Update(float dt) {
    GameObject* c = content.Get();
    if (!c || dt <= 0) return;
    const Vec2 viewSize = ViewportObject()->rect.SizeDelta();
    // Other code may move or resize the content or the view, so these are compared even when at
    // rest.
    if (settled_ && !dragging_ && c->rect.AnchoredPosition() == seenPosition_ && c->rect.SizeDelta() == seenSize_ &&
        viewSize == seenViewSize_)
        return;

    const Vec2 offset = BoundsOffset({0, 0});
    Vec2 pos = c->rect.AnchoredPosition();
    if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
        for (int a = 0; a < 2; ++a) {
            float& v = At(velocity, a);
            float& p = At(pos, a);
            if (movementType == MovementType::Elastic && At(offset, a) != 0) {
                const float target = p + At(offset, a);
                p = Spring(p, target, v, elasticity, dt);
                // The spring only creeps towards its target, so the last bit is snapped to bring
                // velocity to the exact 0 that settled_ needs.
                if (std::fabs(target - p) < 0.05f && std::fabs(v) < 1) {
                    p = target;
                    v = 0;
                }
            } else if (inertia) {
                // The power makes the slowdown independent of frame length: at 0.135, half a
                // second takes 1000 to about 367.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            const Vec2 off = BoundsOffset(pos - c->rect.AnchoredPosition());
            pos = pos + off;
            if (off.x != 0) velocity.x = 0; // hit the end
            if (off.y != 0) velocity.y = 0;
        }
        MoveContentTo(pos);
    }
    if (dragging_ && inertia) {
        const Vec2 current = c->rect.AnchoredPosition();
        const Vec2 measured = (current - previousPosition_) * (1.0f / dt);
        // Smoothed, so one uneven frame does not set the fling; a finger held still before release
        // lets the speed fade, by a tenth in a 0.01 s frame.
        const float blend = std::min(dt * 10.0f, 1.0f);
        velocity = velocity + (measured - velocity) * blend;
    }
    previousPosition_ = c->rect.AnchoredPosition();
    // Set after MoveContentTo, which clears it.
    settled_ = !dragging_ && velocity == Vec2{} && BoundsOffset({0, 0}) == Vec2{};
    seenPosition_ = c->rect.AnchoredPosition();
    seenSize_ = c->rect.SizeDelta();
    seenViewSize_ = viewSize;
}

} // namespace bakery
