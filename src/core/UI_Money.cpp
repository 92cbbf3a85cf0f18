#include "core/UI_Money.h"

#include "core/GameController.h"
#include "platform/ui/Label.h"

namespace bakery {

void UI_Money::Start() {
    // The cash is loaded in the controller's own first activation, which may come
    // after ours; by the next moment it is there.
    Invoke(0.01f, [this] { UpdateUI(0, 0); });
}

void UI_Money::OnEnable() {
    if (GameController* controller = GameController::SharedInstance())
        cashListener_ = controller->playerMoney.OnMoneyChange.Add([this](int32_t d, int32_t c) { UpdateUI(d, c); });
    UpdateUI(0, 0);
}

void UI_Money::OnDisable() { cashListener_.Disconnect(); }

void UI_Money::UpdateUI(int32_t, int32_t) {
    GameController* controller = GameController::SharedInstance();
    if (!controller) return;
    if (Label* label = moneyText.Get()) label->SetText(controller->playerMoney.getMoneyString(true));
    // Every change of the cash is saved on the next frame.
    controller->TriggerSave();
}

} // namespace bakery
