#include "app/GameTypes.h"

#include "catalog/CatalogTypes.h"
#include "core/CoreTypes.h"
#include "online/OnlineTypes.h"
#include "ui/UiTypes.h"

namespace bakery {

void RegisterGameTypes(TypeRegistry& registry) {
    RegisterCoreTypes(registry);
    RegisterCatalogTypes(registry);
    RegisterUiTypes(registry);
    RegisterOnlineTypes(registry);
}

} // namespace bakery
