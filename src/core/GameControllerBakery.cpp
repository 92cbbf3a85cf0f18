#include "bakery/SlotManager.h"
#include "catalog/BakedItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventoryItem.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/PopupManager.h"
#include "platform/system/Log.h"

// Taps on the shelves: ringing an item up for the order being filled, or the details
// popup with the item's stock, price and the way to its price editor.
namespace bakery {
namespace {

bool OnScreen(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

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
    PopupManager* popups = PopupManager::SharedInstance();
    if (!popups) {
        Log::Error("GameController: no PopupManager in the scene");
        return true;
    }
    selectedItem = ii;
    using Theme = PopupManager::ButtonThemes;
    if (const auto* baked = dynamic_cast<const BakedItem*>(&item)) {
        popups->Display(Theme::Green, Theme::Normal, "EDIT PRICE", "CANCEL",
                        [] {
                            if (GameController* game = SharedInstance()) game->EditItemPrice();
                        },
                        ClearSelection, item.itemName,
                        ItemDetailsText(CountIn(Inventory::Bakery(), *ii), baked->getPriceWithMarkup(true)), item.icon);
    } else {
        popups->Display(Theme::None, Theme::Normal, "", "OKAY", nullptr, ClearSelection, item.itemName,
                        ItemDetailsText(CountIn(Inventory::Snacks(), *ii), item.basePrice), item.icon);
    }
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
    if (priceEditorInit) priceEditorInit(selectedItem);
}

void GameController::EditItemPriceComplete(bool /*priceChanged*/) { selectedItem.reset(); }

} // namespace bakery
