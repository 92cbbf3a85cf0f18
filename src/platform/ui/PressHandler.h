#pragma once
#include "platform/ui/PointerEvent.h"

namespace bakery {

// Implemented by components that react to a press on their element (buttons,
// sliders, text fields). The input router sends the press to the nearest one on
// the hit object or its ancestors.
class PressHandler {
public:
    virtual ~PressHandler() = default;
    // False while the control is switched off: it still takes the press (so the
    // press does not fall through to a parent) but does nothing with it.
    virtual bool AcceptsPress() const { return true; }
    virtual void OnPointerDown(const PointerEvent&) {}
    // Pointer released, or the press turned into a drag of something else.
    virtual void OnPointerUp(const PointerEvent&) {}
    // Released over the same control without having become a drag.
    virtual void OnPointerClick(const PointerEvent&) {}
    // Every input update while the press lasts.
    virtual void OnPointerHold(const PointerEvent&) {}
};

} // namespace bakery
