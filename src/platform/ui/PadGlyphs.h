#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace bakery {

class Scene;

// While a gamepad is in use, a small round badge on each control a pad button
// presses from anywhere (a popup's close: B, the screen switches: LB and RB) and
// on the focused one (A), so the player sees which button does what. Like the
// focus ring it is an ordinary root of the scene, drawn over everything.
class PadGlyphs : public Component {
public:
    // New, empty badges as the last root of `scene`.
    static PadGlyphs* Create(Scene& scene);

    struct Badge {
        GameObject* on = nullptr;
        std::string text; // the pad button: "A", "B", "LB", ...
    };
    // Shows these badges, at their controls' top right corners, and no others.
    void Show(const std::vector<Badge>& badges);

    bool WantsUpdate() const override { return false; }

    static constexpr float kSize = 26; // layout units
};

} // namespace bakery
