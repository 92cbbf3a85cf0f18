#pragma once

namespace bakery {

class TypeRegistry;

// Declares the game's component types, their data fields and callable methods.
void RegisterGameTypes(TypeRegistry& registry);

} // namespace bakery
