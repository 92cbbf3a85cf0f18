#pragma once

namespace bakery {

class TypeRegistry;

// Every game folder's component types, for data. A folder that gains components
// adds its own `Register<Folder>Types` call to the list in GameTypes.cpp.
void RegisterGameTypes(TypeRegistry& registry);

} // namespace bakery
