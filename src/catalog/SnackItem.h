#pragma once
#include <cstdint>
#include <string>

#include "catalog/SlotItem.h"

namespace bakery {

// A pre-packed snack, bought in packs of `stackLimit` and sold at `basePrice` each.
class SnackItem : public SlotItem {
public:
    std::string itemNameShort;
    // Player level needed to stock it.
    int32_t minLevel = 1;
    // Price of one pack.
    Money restockPrice;

    std::string snackDesc() const { return "Sells for " + basePrice.getMoneyString(true) + " each"; }
};

} // namespace bakery
