#pragma once

namespace bakery {

class TypeRegistry;

// Registers the engine's own components (UI elements, camera, animator) for data.
void RegisterPlatformTypes(TypeRegistry& registry);

} // namespace bakery
