#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace bakery {

// Keeps a button from being pressed for a moment after it is shown, so a tap
// meant for the screen beneath does not hit it.
class ButtonEnableDelay : public Component {
public:
    float delay = 0.5f;
    bool showDebugMessages = true;
    Ref<Button> button;

    void Awake() override;
    void OnEnable() override;
};

} // namespace bakery
