#pragma once

namespace bakery {

class TypeRegistry;

// The shop floor's components, for the scene and template files.
void RegisterBakeryTypes(TypeRegistry& registry);

} // namespace bakery
