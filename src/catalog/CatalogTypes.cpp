/*
 * Registers the catalog and inventory classes with the type registry, tying text names to member
 * pointers so that fields and methods can be reached by name. Each name is a separate string, so
 * renaming a C++ member does not change the name it is registered under.
 */
#include "catalog/CatalogTypes.h"

#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventoryDisplay.h"
#include "catalog/InventoryItemPanel.h"
#include "catalog/InventorySystem.h"
#include "platform/data/TypeBuilder.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {

void RegisterCatalogTypes(TypeRegistry& registry) {
    // Only the asset name is exposed; the lists and maps are filled from that asset in Awake.
    Register<Catalog>(registry, "Catalog").Field("catalogAsset", &Catalog::catalogAsset);

    Register<InventorySystem>(registry, "InventorySystem")
        .Field("maxNumberOfSlots", &InventorySystem::maxNumberOfSlots)
        .Field("globalInventory", &InventorySystem::globalInventory)
        .Field("dataPrefixTag", &InventorySystem::dataPrefixTag)
        .Method("SaveInventory", &InventorySystem::SaveInventory);

    Register<Inventory>(registry, "Inventory")
        .Field("_bakery", &Inventory::_bakery)
        .Field("_pantry", &Inventory::_pantry)
        .Field("_snacks", &Inventory::_snacks);

    Register<InventoryDisplay>(registry, "InventoryDisplay")
        .Field("inventorySystem", &InventoryDisplay::inventorySystem)
        .Field("emptyEntryTemplate", &InventoryDisplay::emptyEntryTemplate)
        .Field("panelTemplate", &InventoryDisplay::panelTemplate)
        .Field("scrollRect", &InventoryDisplay::scrollRect)
        .Field("pauseInventoryUpdate", &InventoryDisplay::pauseInventoryUpdate)
        .Method("LoadUI", &InventoryDisplay::LoadUI)
        .Method("ClearUI", &InventoryDisplay::ClearUI);
    // Registered by name alone, with no fields or methods exposed.
    Register<InventoryItemPanel>(registry, "InventoryItemPanel");
}

} // namespace bakery
