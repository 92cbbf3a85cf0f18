#pragma once
#include "platform/runtime/Event.h"
#include "platform/scene/DrawnState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/DragHandler.h"

namespace bakery {

// A view onto a larger content rectangle, moved by dragging or the wheel. The
// content keeps moving after a fling (inertia) and, when elastic, springs back
// inside the bounds after being pulled past them. The renderer clips the
// content to ClipRect(); the input router does the same for hit tests.
class ScrollRect : public Component, public DragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<GameObject> content;
    // The object whose rectangle clips the content; this object when empty.
    const Ref<GameObject>& Viewport() const { return viewport_; }
    void SetViewport(Ref<GameObject> viewport) {
        if (viewport == viewport_) return;
        viewport_ = viewport;
        DrawnState::Touch();
    }
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds to settle back inside the bounds, roughly
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the speed left after one second
    float scrollSensitivity = 30;    // layout units per wheel notch
    Vec2 velocity;                   // content units per second
    // The normalised position, whenever the content moves.
    Event<Vec2> onValueChanged;

    // 0..1 per axis: x 0 = left end shown, 1 = right end; y 0 = bottom, 1 = top.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }
    void SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

    void StopMovement() { velocity = {0, 0}; }
    // Moves the content the least that brings `worldRect` (a part of it, in root
    // layout units) inside the view; a part larger than the view shows its top
    // left. Stops a fling first, so the view stays where it was put.
    void ScrollIntoView(const Rect& worldRect);
    bool IsDragging() const { return dragging_; }
    GameObject* ViewportObject() const;
    // The viewport in root layout units: nothing of the content shows or takes
    // the pointer outside it.
    Rect ClipRect() const;

    void Update(float dt) override;
    void OnDisable() override;

    bool AcceptsDrag() const override;
    bool OnInitializeDrag(const PointerEvent&) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override { dragging_ = false; }
    bool OnScroll(Vec2 layoutPoint, float wheelDelta) override;

private:
    // Content-local movement that would bring the content, shifted by `delta`, back within bounds.
    Vec2 BoundsOffset(Vec2 delta) const;
    Vec2 ContentParentScale() const;
    void SetAxis(int axis, float value);
    void MoveContentTo(Vec2 anchoredPosition);

    Ref<GameObject> viewport_;
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previousPosition_;
    // Left alone while nothing moves, so an idle list costs a few compares a frame.
    bool settled_ = false;
    Vec2 seenPosition_, seenSize_, seenViewSize_;
};

} // namespace bakery
