/*
 * Turns pointer callbacks into button events and keeps the graphic's tint in step with the state.
 * A press begun by OnPointerDown is ended by OnPointerUp or OnDisable, whichever comes first; the
 * other then finds pressed_ clear and raises no second onRelease.
 */
#include "platform/ui/Button.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace bakery {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetGameObject()->GetComponent<Graphic>();
    ApplyTint();
}

void Button::OnDisable() {
    // A button hidden mid-press must not come back looking pressed.
    if (pressed_) {
        // Cleared before the event, so a handler that asks IsPressed already sees the button up.
        pressed_ = false;
        onRelease.Raise();
    }
    ApplyTint();
}

void Button::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    ApplyTint();
}

bool Button::AcceptsPress() const {
    return interactable_ && IsActiveInHierarchy() && CanvasGroup::InteractableAt(GetGameObject());
}

void Button::Click() {
    if (AcceptsPress()) onClick.Raise();
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    ApplyTint();
    onPress.Raise();
}

void Button::OnPointerUp(const PointerEvent&) {
    if (!pressed_) return;
    pressed_ = false;
    ApplyTint();
    onRelease.Raise();
}

void Button::OnPointerClick(const PointerEvent&) { onClick.Raise(); }

void Button::OnPointerHold(const PointerEvent& e) {
    if (pressed_) onHold.Raise(e.heldSeconds);
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Disabled wins over pressed: switching the button off mid-press shows disabledColor, though
    // pressed_ stays set until the release.
    g->SetTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

} // namespace bakery
