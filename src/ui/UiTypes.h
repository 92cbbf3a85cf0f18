#pragma once

namespace bakery {

class TypeRegistry;

// The presentation helpers and the main state controller, for data.
void RegisterUiTypes(TypeRegistry& registry);

} // namespace bakery
