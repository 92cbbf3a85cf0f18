#pragma once
#include <string>

namespace bakery {

// Base of every authored data object (products, ingredients, snacks, upgrades).
//
// Ownership: the scene's Catalog owns every catalog object (unique_ptr in its lists)
// and never changes one after loading. Everyone else - inventories, ovens, shelves,
// popups - holds plain `const T*` pointers to these shared instances. That is safe
// because the catalog lives exactly as long as the main scene and builds its lists
// once, when it is created, before any other part asks for an item; a pointer kept
// beyond the scene (across a scene change) is the one thing not allowed.
class CatalogObject {
public:
    virtual ~CatalogObject() = default;

    // Key of the catalog, of saved stacks and ovens, and of per-product saved keys:
    // unique across the whole catalog, never empty.
    std::string hashName;
};

} // namespace bakery
