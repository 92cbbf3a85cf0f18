#pragma once
#include <string>

#include "bakery/SlotType.h"
#include "catalog/Item.h"

namespace bakery {

// An item that can stand on a bakery shelf slot.
class SlotItem : public Item {
public:
    SlotType slotType = SlotType::Undefined;
    // Template (prefab asset name) placed into a shelf slot to show the item.
    std::string bakerySlotObject;
};

} // namespace bakery
