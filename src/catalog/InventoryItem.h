#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace bakery {

class Item;

// One stack of an inventory. Stacks are shared (std::shared_ptr): the inventory's list
// holds them, and a shelf object or an open popup may keep one it shows; a stack that
// has left its inventory is simply no longer in the list.
class InventoryItem {
public:
    int32_t slot = 0;
    const Item* item = nullptr;
    int32_t quantity = 0;
    // Just added to; memory only.
    bool Flag_New_Item = false;

    InventoryItem() = default;
    InventoryItem(const Item* item_, int32_t quantity_) : item(item_), quantity(quantity_) {}

    // The item's name, "" without an item.
    std::string name() const;
    std::shared_ptr<InventoryItem> Clone() const;

    // Keys: prefixKey + slot + "ItemHash" / "Quantity" / "Slot". A slotIndex of -1
    // means the stack's own slot.
    bool LoadData(const std::string& prefixKey, int32_t slotIndex);
    void SaveData(const std::string& prefixKey, int32_t slotIndex) const;
    void DeleteData(const std::string& prefixKey, int32_t slotIndex) const;

    static std::string Key(const std::string& prefixKey, int32_t slotIndex, const char* suffix) {
        return prefixKey + std::to_string(slotIndex) + suffix;
    }
};

} // namespace bakery
