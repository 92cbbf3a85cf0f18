#include <utility>

#include "bakery/SlotManager.h"
#include "catalog/BakedItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventoryItem.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/PopupRequest.h"
#include "platform/system/Log.h"
#include "platform/ui/ShowHide.h"

// Taps on the shelves: ringing an item up for the order being filled, or the details
// popup with the item's stock, price and the way to its price editor.
namespace bakery {
namespace {

int32_t CountIn(InventorySystem* inventory, const InventoryItem& ii) { return inventory ? inventory->Count(ii) : 0; }

void ClearSelection() {
    if (GameController* game = GameController::SharedInstance()) game->ClearSelectedItem();
}

} // namespace

std::string GameController::ItemDetailsText(int32_t count, const Money& price) {
    return "In total you have\nx" + std::to_string(count) + "\n----------------\nSells for\n" +
           price.getMoneyString(true) + " each";
}

bool GameController::BakeryItemSelected(const std::shared_ptr<InventoryItem>& ii) {
    if (!ii || !ii->item) {
        Log::Warning("InventoryItem is null!");
        return true;
    }
    const Item& item = *ii->item;
    if (OnScreen(orderReceipt)) {
        if (orderReceiptTakes ? orderReceiptTakes(ii) : ReceiptTakes(ii)) {
            DisplayItemShowcase(*ii);
            return false;
        }
        Log::Info(item.itemName);
        return true;
    }
    if (OnScreen(orderPopup)) {
        Log::Info(item.itemName);
        return true;
    }
    // Chosen only once its popup is on its way: without one nothing is selected.
    std::shared_ptr<InventoryItem> previous = std::exchange(selectedItem, ii);
    PopupRequest details;
    if (const auto* baked = dynamic_cast<const BakedItem*>(&item)) {
        details = {.buttonThemeL = PopupButtonTheme::Green,
                   .buttonThemeR = PopupButtonTheme::Normal,
                   .textButtonL = "EDIT PRICE",
                   .textButtonR = "CANCEL",
                   .actionButtonL =
                       [] {
                           if (GameController* game = SharedInstance()) game->EditItemPrice();
                       },
                   .actionButtonR = ClearSelection,
                   .textTitle = item.itemName,
                   .mainText = ItemDetailsText(CountIn(Inventory::Bakery(), *ii), baked->getPriceWithMarkup(true)),
                   .icon = item.icon};
    } else {
        details = {.buttonThemeR = PopupButtonTheme::Normal,
                   .textButtonR = "OKAY",
                   .actionButtonR = ClearSelection,
                   .textTitle = item.itemName,
                   .mainText = ItemDetailsText(CountIn(Inventory::Snacks(), *ii), item.basePrice),
                   .icon = item.icon};
    }
    if (!RequestPopup(std::move(details))) selectedItem = std::move(previous);
    // The register shows what the tapped stack is worth, as it does for a rung-up line.
    SetCashRegisterDisplay(*ii);
    return true;
}

void GameController::EditItemPrice() {
    GameObject* editor = popupEditItemPrice.Get();
    if (!editor) {
        Log::Warning("GameController: no price editor in the scene");
        return;
    }
    editor->SetActive(true);
    // Runs after the editor is activated, as it fills in an editor already shown.
    if (priceEditorInit) priceEditorInit(selectedItem);
}

// The selection ends whether or not the price changed.
void GameController::EditItemPriceComplete(bool /*priceChanged*/) { selectedItem.reset(); }

} // namespace bakery
