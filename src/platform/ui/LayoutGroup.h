#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/GameObject.h"

namespace bakery {

class Scene;

// Places the active children of its object one after another along an axis
// (rows of a list, a bar of tabs). Children get top-left point anchors and
// their positions are owned by the group. The work is redone only when the
// child list changed (added, removed, reordered, shown, hidden), a child was
// resized or rescaled, or the group's own size changed; otherwise a frame costs
// one compare per child.
class LayoutGroup : public Component {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Padding padding;
    float spacing = 0;
    Alignment childAlignment = Alignment::UpperLeft;
    // Across the axis: children take the full width (height) inside the padding.
    // Along the axis: they share the room equally.
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    // Resize this object to what its children take, e.g. a scroll list's content.
    bool fitWidth = false;
    bool fitHeight = false;

    void SetDirty() { dirty_ = true; }
    // Lays out now if anything changed since the last time; true when it did.
    bool RebuildIfDirty();
    // Lays out every group of the scene now, inner groups first, so positions
    // read right after a change are final.
    static void RebuildAll(Scene& scene);

    void OnEnable() override { SetDirty(); }
    void Update(float) override { RebuildIfDirty(); }

protected:
    // 0: children side by side left to right; 1: top to bottom.
    virtual int Axis() const = 0;

private:
    struct Seen {
        GameObject* child;
        LayoutGroup* nested; // a group on the child, brought up to date first
        Vec2 sizeDelta, localScale, pivot;
    };
    bool Changed();
    void Rebuild();

    bool dirty_ = true;
    uint32_t seenVersion_ = 0;
    Vec2 seenSize_;
    std::vector<Seen> seen_;
};

} // namespace bakery
