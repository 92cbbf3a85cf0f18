/*
 * Fills the type registry with the component types of each game folder, one call per folder;
 * Game::Init runs it right after the platform's types, and skips both when the registry already
 * has them.
 */
#include "app/GameTypes.h"

#include "bakery/BakeryTypes.h"
#include "catalog/CatalogTypes.h"
#include "core/CoreTypes.h"
#include "customization/CustomizationTypes.h"
#include "kitchen/KitchenTypes.h"
#include "online/OnlineTypes.h"
#include "progression/ProgressionTypes.h"
#include "ui/UiTypes.h"

namespace bakery {

void RegisterGameTypes(TypeRegistry& registry) {
    RegisterCoreTypes(registry);
    RegisterCatalogTypes(registry);
    RegisterKitchenTypes(registry);
    RegisterBakeryTypes(registry);
    RegisterProgressionTypes(registry);
    RegisterCustomizationTypes(registry);
    RegisterUiTypes(registry);
    RegisterOnlineTypes(registry);
}

} // namespace bakery
