#pragma once

namespace bakery {

class TypeRegistry;

// The progression components (upgrades), for the scene and template files.
void RegisterProgressionTypes(TypeRegistry& registry);

} // namespace bakery
