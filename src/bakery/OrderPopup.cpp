/*
 * Shows what a customer wants before the order is accepted. NewOrder fills the pictures from the
 * customer's lines and the present stock without taking anything from it. Closing goes through
 * ButtonCancel, whose flag tells OnDisable whether the queue comes back: after accepting it stays
 * away, since the receipt follows.
 */
#include "bakery/OrderPopup.h"

#include "bakery/CounterPanels.h"
#include "bakery/Customer.h"
#include "bakery/OrderLines.h"
#include "bakery/ReceiptIcon.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "catalog/Item.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"

namespace bakery {

void OrderPopup::NewOrder(Customer* customer) {
    if (Label* name = customerName.Get()) name->SetText(customer ? customer->customerName : "");
    // Hidden first, so a shorter order leaves no pictures of the previous one.
    for (Ref<ReceiptIcon>* icon : Icons())
        if (ReceiptIcon* i = icon->Get()) i->GetGameObject()->SetActive(false);
    for (Ref<Label>* quantity : Quantities())
        if (Label* l = quantity->Get()) l->GetGameObject()->SetActive(false);
    size_t position = 0;
    if (customer) {
        for (const auto& line : customer->order) {
            if (position >= SHOWN_LINES) break;
            // This also catches a null line or item, so both can be used below.
            const InventorySystem* stock = OrderLines::StockOf(line.get());
            if (!stock) {
                Log::Warning("Unidentified Item!");
                // The position is not moved on: an unknown line followed by bread shows the bread
                // in the first place.
                continue;
            }
            const bool available = stock->Has(*line, false);
            if (ReceiptIcon* icon = Icons()[position]->Get()) {
                icon->GetGameObject()->SetActive(true);
                icon->SetIcon(line->item->icon, available, !available);
            }
            if (Label* quantity = Quantities()[position]->Get()) {
                // A quantity of 3 reads "3x"; a single one is left blank.
                quantity->SetText(line->quantity > 1 ? std::to_string(line->quantity) + "x" : "");
                quantity->GetGameObject()->SetActive(true);
            }
            ++position;
        }
    }
    GetGameObject()->SetActive(true);
}

void OrderPopup::Update(float) { CounterPanels::HideQueueWhileShown(customerOrders, *GetGameObject()); }

void OrderPopup::OnDisable() {
    if (!suppressOrders && !GetGameObject()->IsDestroying()) CounterPanels::ShowQueue(customerOrders);
}

void OrderPopup::ButtonCancel(bool suppress) {
    // Set before the exit, because without an animator HidePopup disables the object at once and
    // OnDisable reads the flag.
    suppressOrders = suppress;
    if (!OrderLines::PlayExit(popupAnimator, fadeAnimator)) HidePopup();
}

void OrderPopup::ButtonAccept() {
    if (GameController* game = GameController::SharedInstance()) game->AcceptCustomerOrder();
    ButtonCancel(true);
}

void OrderPopup::HidePopup() { GetGameObject()->SetActive(false); }

} // namespace bakery
