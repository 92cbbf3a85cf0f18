#pragma once

namespace bakery {

class TypeRegistry;

// The session, its popups, money displays and screen states, for data.
void RegisterCoreTypes(TypeRegistry& registry);

} // namespace bakery
