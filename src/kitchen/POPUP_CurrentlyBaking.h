#pragma once
#include "kitchen/OvenPopupParts.h"
#include "platform/scene/Component.h"

namespace bakery {

class Oven;

// The popup of a baking oven: the product, its batch and bake time, a live
// countdown, and a way to throw the batch away.
class POPUP_CurrentlyBaking : public Component, public OvenPopupParts {
public:
    static constexpr float REFRESH_EVERY = 1.0f;

    Ref<Label> bakeTimeText;
    Ref<Label> bakeTimeScaleText;
    Ref<Label> timerText;

    Ref<Oven> selectedOven;
    float timer = 0;

    void OnEnable() override;
    void Update(float dt) override;

    void Init(Oven* oven);
    void ButtonTrashBatch();
    void ConfirmBatchDelete();
    void ButtonClosePopup();
    // The end of the exit animation.
    void HidePopup();

private:
    void RefreshTimer();
    bool closing_ = false;
};

} // namespace bakery
