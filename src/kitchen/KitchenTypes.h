#pragma once

namespace bakery {

class TypeRegistry;

// The kitchen's components, for the scene and template files.
void RegisterKitchenTypes(TypeRegistry& registry);

} // namespace bakery
