#pragma once

namespace bakery {

class TypeRegistry;

// The shop floor's components, for the scene and template files.
void RegisterBakeryTypes(TypeRegistry& registry);
// The sales counter's part of them (customers, order screens).
void RegisterCounterTypes(TypeRegistry& registry);

} // namespace bakery
