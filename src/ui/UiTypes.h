#pragma once

namespace bakery {

class TypeRegistry;

// The presentation helpers: fades, delays, scrolling, cameras, sounds.
void RegisterUiTypes(TypeRegistry& registry);

} // namespace bakery
