#pragma once
#include "platform/ui/PointerEvent.h"

namespace bakery {

// Implemented by components that follow a dragging pointer (scroll views,
// sliders, and anything that forwards drags to them). A drag goes to the nearest
// one on the pressed object or its ancestors, once the pointer has moved further
// than the threshold.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual bool AcceptsDrag() const { return true; }
    // Layout units the pointer must move before the drag begins; negative: the router's default.
    virtual float DragThreshold() const { return -1; }
    // The pointer went down somewhere inside: a moving list stops under the finger.
    // True when that was all the press did, so it must not click what lies under it.
    virtual bool OnInitializeDrag(const PointerEvent&) { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Mouse wheel over the element; false lets an outer handler take it.
    virtual bool OnScroll(Vec2 /*layoutPoint*/, float /*wheelDelta*/) { return false; }
};

} // namespace bakery
