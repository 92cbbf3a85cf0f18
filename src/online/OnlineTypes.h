#pragma once

namespace bakery {

class TypeRegistry;

// The start-up components, so data and reports can name them.
void RegisterOnlineTypes(TypeRegistry& registry);

} // namespace bakery
