#pragma once
#include <cstdint>
#include <string>

#include "catalog/Item.h"

namespace bakery {

// An ingredient of the pantry. The pantry counts it in pantry units of 1/divisor of
// its measure (divisor 4 with "CUP": quarter cups); rates are dollars per pantry unit,
// option quantities are whole measures.
class IngredientItem : public Item {
public:
    int32_t divisor = 1;
    std::string measureSuffixSingular = "CUP";
    std::string measureSuffixPlural = "CUPS";

    float regularRate = 0;
    std::string regularOptionName = "5LB BAG";
    int32_t regularOptionQuantity = 17;

    float goldRate = 0;
    std::string goldOptionName = "20LB BAG";
    int32_t goldOptionQuantity = 68;

    float platinumRate = 0;
    std::string platinumOptionName = "50LB BAG";
    int32_t platinumOptionQuantity = 170;

    // A count of pantry units in the measure the cookbook and the pantry both show:
    // "2 + 3/4 CUPS", "1/2 CUP", "0 EGGS".
    std::string MeasureText(int32_t pantryUnits) const;
    // The amount with the ingredient's name, once: "2 + 3/4 CUPS Flour", but "2 EGGS"
    // where the measure already names it.
    std::string AmountText(int32_t pantryUnits) const;
};

} // namespace bakery
