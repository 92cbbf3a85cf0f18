#pragma once
#include "platform/scene/DrawnState.h"
#include "platform/scene/Vec2.h"

namespace bakery {

class GameObject;

// Position and size of an object relative to its parent, in the anchor model:
// the anchors mark fractions of the parent's rectangle, the offsets push the
// corners away from them, and the pivot is the point the anchored position places.
// Layout units are 800 x 480 for the root; y points up.
//
// Every field is written through a setter that moves DrawnState's version when
// the bits change, so the drawer can tell an unchanged screen from one number.
class RectTransform {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 LocalScale() const { return localScale_; }
    void SetAnchorMin(Vec2 v) { DrawnState::Change(anchorMin_, v); }
    void SetAnchorMax(Vec2 v) { DrawnState::Change(anchorMax_, v); }
    void SetPivot(Vec2 v) { DrawnState::Change(pivot_, v); }
    void SetAnchoredPosition(Vec2 v) { DrawnState::Change(anchoredPosition_, v); }
    void SetSizeDelta(Vec2 v) { DrawnState::Change(sizeDelta_, v); }
    void SetLocalScale(Vec2 v) { DrawnState::Change(localScale_, v); }

    Vec2 OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    Vec2 OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2{1, 1} - pivot_); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Stretch to the parent with the same inset on every side.
    void SetInset(float left, float bottom, float right, float top);

    // Rectangle inside the parent's local frame (before this object's scale).
    Rect LocalRect(const Rect& parent) const;
    // Rectangle in root layout units, applying every ancestor's rect and scale.
    Rect WorldRect() const;
    // The same, given the parent's world rectangle and world scale: lets a walk
    // down the tree place every object without climbing back to the root.
    Rect WorldRectIn(const Rect& parentWorld, Vec2 parentWorldScale) const;
    // Pivot point in root layout units.
    Vec2 WorldPosition() const;
    Vec2 WorldScale() const;
    // Whether a point in root layout units falls inside the world rectangle
    // (a mirrored object, with a negative scale, still counts its area).
    bool Contains(Vec2 layoutPoint) const;

    // Unscaled size of this rectangle, and of the parent's (the root for a root).
    Vec2 Size() const;
    Vec2 ParentSize() const;
    // Sets the size on one axis (0 = x, 1 = y) keeping the anchors: for stretched
    // anchors this changes how far the edges sit from them.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // A root layout point relative to the pivot, in this object's unscaled units, and back.
    Vec2 WorldToLocal(Vec2 layoutPoint) const;
    Vec2 LocalToWorld(Vec2 localPoint) const;

    void SetOwner(GameObject* owner) { owner_ = owner; }

    static constexpr Rect kRootRect{0, 0, 800, 480};

private:
    // Together and in this order: the idle check reads them in one run.
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    Vec2 localScale_{1, 1};
    GameObject* owner_ = nullptr;
};

} // namespace bakery
