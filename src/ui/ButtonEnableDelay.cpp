#include "ui/ButtonEnableDelay.h"

#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"

namespace bakery {

void ButtonEnableDelay::Awake() { button = Ref<Button>(gameObject()->GetComponent<Button>()); }

void ButtonEnableDelay::OnEnable() {
    Button* b = button.Get();
    if (!b) {
        Log::Error("ButtonEnableDelay: Unable to find button (null)");
        return;
    }
    if (showDebugMessages) Log::Info("Disabling Button [ " + gameObject()->name + " ]");
    b->SetInteractable(false);
    CancelPending();
    Invoke(delay, [this] {
        if (Button* again = button.Get()) again->SetInteractable(true);
        if (showDebugMessages) Log::Info("Enabling Button [ " + gameObject()->name + " ]");
    });
}

} // namespace bakery
