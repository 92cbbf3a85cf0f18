#pragma once
#include <cstdint>
#include <string>

#include "catalog/CatalogObject.h"
#include "core/Money.h"

namespace bakery {

// Anything an inventory can hold.
class Item : public CatalogObject {
public:
    std::string itemName;
    // Most units one stack may hold; 0 means no limit. For a snack also the pack size.
    int32_t stackLimit = 0;
    // Picture asset name.
    std::string icon;
    // Sale price of one unit; only snacks sell at it.
    Money basePrice;
};

} // namespace bakery
