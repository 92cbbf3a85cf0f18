#include "catalog/BakedItem.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventoryItem.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "platform/system/Log.h"

// The price editor for a product by name, for shortcuts that stand in for a shelf tap.
namespace bakery {

void GameController::EditItemPriceHash(const std::string& hashName) {
    const Catalog* catalog = Catalog::SharedInstance();
    const BakedItem* item = catalog ? catalog->FindFromHash<BakedItem>(hashName) : nullptr;
    if (!item) {
        Log::Warning("No baked item '" + hashName + "' to edit the price of");
        return;
    }
    selectedItem.reset();
    if (InventorySystem* bakery = Inventory::Bakery())
        for (const auto& stack : bakery->inventory)
            if (stack && stack->item == item) {
                selectedItem = stack;
                break;
            }
    // Nothing on the shelves yet: the editor still shows the product's price.
    if (!selectedItem) selectedItem = std::make_shared<InventoryItem>(item, 0);
    EditItemPrice();
}

} // namespace bakery
