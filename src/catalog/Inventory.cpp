/*
 * Finds the scene's inventories for static callers and runs load, value and delete over all of
 * them. The static lookups ask for the shared component on each call and can give null, so callers
 * must check. The three whole-set methods use this object's own references and skip those not set.
 */
#include "catalog/Inventory.h"

#include "catalog/InventorySystem.h"
#include "platform/system/Log.h"
#include "platform/scene/SharedInstance.h"

namespace bakery {

const char* Inventory::ToString(InventoryType type) { return EnumName(type); }

Inventory* Inventory::SharedInstance() {
    static bakery::SharedInstance<Inventory> shared;
    return shared.Get();
}

InventorySystem* Inventory::Bakery() {
    Inventory* c = SharedInstance();
    return c ? c->_bakery.Get() : nullptr;
}

InventorySystem* Inventory::Pantry() {
    Inventory* c = SharedInstance();
    return c ? c->_pantry.Get() : nullptr;
}

InventorySystem* Inventory::Snacks() {
    Inventory* c = SharedInstance();
    return c ? c->_snacks.Get() : nullptr;
}

InventorySystem* Inventory::GetInventoryFromType(InventoryType type) {
    switch (type) {
    case InventoryType::Bakery: return Bakery();
    case InventoryType::Pantry: return Pantry();
    case InventoryType::Snacks: return Snacks();
    default: break;
    }
    // Reached for Undefined and for values outside the enum. A known type whose inventory is not
    // set returns null above without a message.
    Log::Error(std::string("InventorySystem not found from type: ") + ToString(type));
    return nullptr;
}

void Inventory::LoadInventories() {
    for (InventorySystem* system : {_bakery.Get(), _pantry.Get(), _snacks.Get()})
        if (system) system->LoadInventory();
}

Money Inventory::GetInventoriesValue() const {
    // With no inventory set, the result is this zero.
    Money total(0, 0);
    for (InventorySystem* system : {_bakery.Get(), _pantry.Get(), _snacks.Get()})
        if (system) total.addMoney(system->GetInventoryValue());
    return total;
}

void Inventory::DeleteInventories() {
    for (InventorySystem* system : {_bakery.Get(), _pantry.Get(), _snacks.Get()})
        if (system) system->DeleteInventory();
}

} // namespace bakery
