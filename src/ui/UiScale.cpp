/*
 * Rescale reads the player's scale, lets Fitted limit it to the room around the panel, and runs on
 * enabling and after each change until disabled.
 */
#include "ui/UiScale.h"

#include <algorithm>

#include "platform/render/LayoutMapping.h"
#include "platform/scene/GameObject.h"
#include "ui/Accessibility.h"

namespace bakery {

float UiScale::Fitted(float wanted, float panelWidth, float panelHeight, float margin) {
    // Leaving at 1 or less also keeps the clamp's bounds below in order.
    if (wanted <= 1 || panelWidth <= 0 || panelHeight <= 0) return 1;
    const float room = std::min((LayoutMapping::kLayoutWidth - 2 * margin) / panelWidth,
                                (LayoutMapping::kLayoutHeight - 2 * margin) / panelHeight);
    // Room for 1.2 turns a wanted 1.5 into 1.2; room for 0.8 gives 1.
    return std::clamp(room, 1.0f, wanted);
}

void UiScale::OnEnable() {
    Rescale();
    changed_ = Accessibility::OnChanged().Add([this] { Rescale(); });
}

void UiScale::OnDisable() { changed_.Disconnect(); }

void UiScale::Rescale() {
    const GameObject* panel = fitTo.Get();
    const Vec2 size = panel ? panel->rect.Size() : GetGameObject()->rect.Size();
    const float s = Fitted(float(Accessibility::UiScalePercent()) / 100.0f, size.x, size.y, margin);
    GetGameObject()->rect.SetLocalScale({s, s});
}

} // namespace bakery
