#pragma once
#include "platform/runtime/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/PressHandler.h"

namespace bakery {

// A value picked along a horizontal track, left = minValue, right = maxValue.
// Pressing the track jumps to the pointer; dragging follows its x.
class Slider : public Component, public PressHandler, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    // Stretched from the track's left edge to the value (optional).
    Ref<GameObject> fillRect;
    // Placed at the value; its parent is then the track the pointer is read against.
    Ref<GameObject> handleRect;
    // Raised with the new value, only when the value actually changes.
    Event<float> onValueChanged;

    float GetValue() const { return value_; }
    void SetValue(float v);
    // Sets the value without raising onValueChanged (restoring saved settings).
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    bool WantsUpdate() const override { return false; } // driven by UIInput
    void Awake() override { UpdateVisuals(); }

    bool AcceptsPress() const override;
    void OnPointerDown(const PointerEvent& e) override;
    bool AcceptsDrag() const override { return AcceptsPress(); }
    float DragThreshold() const override { return 0; }
    void OnDrag(const PointerEvent& e) override;

private:
    void FollowPointer(Vec2 layoutPoint);
    void UpdateVisuals();
    float value_ = 0;
};

} // namespace bakery
