/*
 * Declares the call that registers the account classes.
 */
#pragma once

namespace bakery {

class TypeRegistry;

void RegisterAccountTypes(TypeRegistry& registry);

} // namespace bakery
