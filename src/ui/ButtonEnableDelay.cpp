/*
 * Each enabling switches the button off and starts one timer that switches it on again after
 * `delay`, using the reference Awake looked up.
 */
#include "ui/ButtonEnableDelay.h"

#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"

namespace bakery {

void ButtonEnableDelay::Awake() { button = Ref<Button>(GetGameObject()->GetComponent<Button>()); }

void ButtonEnableDelay::OnEnable() {
    Button* b = button.Get();
    if (!b) {
        Log::Error("ButtonEnableDelay: Unable to find button (null)");
        return;
    }
    if (showDebugMessages) Log::Info("Disabling Button [ " + GetGameObject()->name + " ]");
    b->SetInteractable(false);
    // A second enabling within the delay restarts the wait, so an earlier timer cannot switch the
    // button on too soon.
    CancelPending();
    Invoke(delay, [this] {
        if (Button* again = button.Get()) again->SetInteractable(true);
        if (showDebugMessages) Log::Info("Enabling Button [ " + GetGameObject()->name + " ]");
    });
}

} // namespace bakery
