#include "catalog/InventoryItemPanel.h"

#include "catalog/InventorySystem.h"

namespace bakery {

void InventoryItemPanel::Init(std::shared_ptr<InventoryItem> ii, InventorySystem* inventorySystem) {
    stack_ = std::move(ii);
    inventory_ = Ref<InventorySystem>(inventorySystem);
}

} // namespace bakery
