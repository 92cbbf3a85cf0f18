#pragma once

namespace bakery {

class TypeRegistry;

// The customization components (decoration themes, remodelling), for the scene and
// template files.
void RegisterCustomizationTypes(TypeRegistry& registry);

} // namespace bakery
