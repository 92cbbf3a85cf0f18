#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

// Lets a key or a pad button press a control from anywhere on its layer: a
// popup's close for Escape, the screen switch for a shoulder button. The focus
// manager presses the first of `targets` that a tap could reach right now, with
// the tap a player would make, so a popup's shortcut beats the screen under it
// and a button's once-per-showing guard still holds.
class Shortcut : public Component {
public:
    // Any of "cancel" (Escape, b, back), "previous-page" (PageUp, leftshoulder),
    // "next-page" (PageDown, rightshoulder), "menu" (start).
    std::vector<std::string> actions;
    // Tried in order; this object when empty.
    std::vector<Ref<GameObject>> targets;

    bool WantsUpdate() const override { return false; }
};

} // namespace bakery
