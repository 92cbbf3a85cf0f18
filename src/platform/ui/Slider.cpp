/*
 * Maps the pointer's x on the track to a value and shows that value through anchors. Press and
 * drag both go through FollowPointer and SetNormalizedValue to SetValue, which clamps, updates
 * fill and handle, and then raises onValueChanged if the value differs. SetValueWithoutNotify is
 * the same path minus the event.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/ui/CanvasGroup.h"

namespace bakery {

void Slider::SetValueWithoutNotify(float v) {
    // Sorted first because std::clamp needs lo <= hi, while minValue may be the larger one to
    // reverse the track.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value_ = std::clamp(v, lo, hi);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Raise(value_);
}

float Slider::NormalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }

void Slider::SetNormalizedValue(float t) { SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue)); }

bool Slider::AcceptsPress() const {
    return interactable && IsActiveInHierarchy() && CanvasGroup::InteractableAt(GetGameObject());
}

void Slider::OnPointerDown(const PointerEvent& e) { FollowPointer(e.position); }
void Slider::OnDrag(const PointerEvent& e) { FollowPointer(e.position); }

void Slider::FollowPointer(Vec2 p) {
    const GameObject* handle = handleRect.Get();
    const GameObject* track = handle && handle->Parent() ? handle->Parent() : GetGameObject();
    const Rect r = track->rect.WorldRect();
    if (r.w == 0) return;
    // Pointer x 150 on a track that starts at 100 and is 200 wide gives 0.25; with a range of 0 to
    // 10 that is 2.5.
    SetNormalizedValue((p.x - r.x) / r.w);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (GameObject* fill = fillRect.Get()) {
        fill->rect.SetAnchorMin({0, fill->rect.AnchorMin().y});
        fill->rect.SetAnchorMax({t, fill->rect.AnchorMax().y});
    }
    if (GameObject* handle = handleRect.Get()) {
        handle->rect.SetAnchorMin({t, handle->rect.AnchorMin().y});
        handle->rect.SetAnchorMax({t, handle->rect.AnchorMax().y});
    }
}

} // namespace bakery
