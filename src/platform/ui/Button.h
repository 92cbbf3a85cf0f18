#pragma once
#include "platform/runtime/Event.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PressHandler.h"

namespace bakery {

// A pressable control. onPress and onRelease bracket every press (press-and-hold
// controls need only those two, or onHold); onClick fires when the press ends on
// the button without having become a drag.
class Button : public Component, public PressHandler {
public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;
    // Each input update while held, with the seconds since the press.
    Event<float> onHold;

    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic tinted by state; a Graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;
    // Where the arrow keys and the d-pad go from this button when the nearest
    // control that way is not the one a player expects; empty: the nearest.
    Ref<GameObject> navUp, navDown, navLeft, navRight;

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsPressed() const { return pressed_; }
    // Raises onClick as a tap would (scripts, keyboard shortcuts); nothing when
    // the button is switched off or hidden.
    void Click();

    bool WantsUpdate() const override { return false; } // driven by UIInput
    void Awake() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;

    bool AcceptsPress() const override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void OnPointerHold(const PointerEvent& e) override;

private:
    void ApplyTint();
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace bakery
