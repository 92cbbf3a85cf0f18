/*
 * Declares the registration of ad components, needing TypeRegistry only by reference.
 */
#pragma once

namespace bakery {

class TypeRegistry;

void RegisterAdsTypes(TypeRegistry& registry);

} // namespace bakery
