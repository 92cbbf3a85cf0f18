/*
 * Completes the order on the receipt when pressed, and hides its own button object a fixed delay
 * after DelayClose is called.
 */
#include "bakery/BUTTON_CompleteOrder.h"

#include "bakery/OrderReceipt.h"
#include "core/GameController.h"
#include "platform/scene/GameObject.h"

namespace bakery {

void BUTTON_CompleteOrder::ButtonPress() {
    GameController* game = GameController::SharedInstance();
    if (!game) return;
    GameObject* receipt = game->orderReceipt.Get();
    OrderReceipt* order = receipt ? receipt->GetComponent<OrderReceipt>() : nullptr;
    // A hidden button, a missing receipt or one without an OrderReceipt all end in clearing the
    // register display instead.
    if (GetGameObject()->ActiveInHierarchy() && order) order->CompleteOrder();
    else game->ClearCashRegisterDisplay();
}

void BUTTON_CompleteOrder::DelayClose() {
    // Already hidden (or on a hidden receipt): nothing to wait for.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    Invoke(CLOSE_DELAY, [this] { GetGameObject()->SetActive(false); });
}

} // namespace bakery
