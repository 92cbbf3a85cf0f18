#pragma once

namespace bakery {

class TypeRegistry;

// The catalog and the inventories, for data.
void RegisterCatalogTypes(TypeRegistry& registry);

} // namespace bakery
