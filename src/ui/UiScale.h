#pragma once
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

// On a popup or screen: scales the object by the player's UI scale, as far as
// `fitTo` (its panel, centred) still lies wholly inside the layout with `margin` to
// spare. A panel that already fills the screen keeps its size; nothing is ever cut off.
class UiScale : public Component {
public:
    Ref<GameObject> fitTo;
    float margin = 4;

    bool WantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // The scale for a panel of this size at `wanted` (1 = 100 %).
    static float Fitted(float wanted, float panelWidth, float panelHeight, float margin);

private:
    void Rescale();
    ScopedConnection changed_;
};

} // namespace bakery
