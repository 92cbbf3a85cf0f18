#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/InventoryItem.h"
#include "core/Money.h"
#include "platform/scene/Component.h"
#include "platform/runtime/Event.h"

namespace bakery {

class Item;

// One inventory (bakery stock, pantry or snacks): ordered stacks with stack limits
// from their items and an optional slot limit. Every change saves the stacks it
// touched before OnInventoryChange is raised, so the saved game always matches.
class InventorySystem : public Component {
public:
    using OnInventoryChangeEvent = Event<>;
    // Raised when an add is refused for want of space, so the scene's popups can say so
    // without the inventory knowing who shows them.
    using InventoryFullEvent = Event<const InventorySystem&>;
    static InventoryFullEvent& OnAnyInventoryFull();

    // 0 or less: no limit.
    int32_t maxNumberOfSlots = 0;
    bool globalInventory = true;
    std::string dataPrefixTag = "Inventory";

    std::vector<std::shared_ptr<InventoryItem>> inventory;
    bool isLoaded = false;
    OnInventoryChangeEvent OnInventoryChange;

    // Prefix of this inventory's saved keys.
    std::string ppTag() const;

    // Refuses (false) a missing item and a quantity of 0 or less.
    bool Add(const Item* item, int32_t quantity, bool flagNewItem);
    // May change `ii` and adopt it as one of the stacks.
    bool Add(std::shared_ptr<InventoryItem> ii, bool flagNewItem);
    // Exact removal takes `quantityIfExactToRemove` from that very stack; removal by
    // item takes ii->quantity from the stacks of ii->item (and may change it).
    bool Remove(const std::shared_ptr<InventoryItem>& ii, bool itemIsExact, int32_t quantityIfExactToRemove);
    bool Has(const InventoryItem& ii, bool ignoreQuantity) const;
    int32_t Count(const InventoryItem& ii) const;
    int32_t Count(const std::string& itemHashName) const;
    Money GetInventoryValue() const;

    void LoadInventory();
    void SaveInventory();
    void DeleteInventory();

    int32_t getAvailableSlot() const;
    bool isSlotAvailable(int32_t slotNum) const;
    std::shared_ptr<InventoryItem> findInventoryItemInSlot(int32_t slotNum) const;
    bool Merge(int32_t slotFrom, int32_t slotTo);
    void SortInventoryBySlot();

private:
    std::string Name() const;
    bool RemoveByItem(const std::shared_ptr<InventoryItem>& ii);
    bool _Merge(int32_t slotFrom, int32_t slotTo);
    // Loads the saved stacks into the list (without touching isLoaded).
    void ReadStacks();
    std::vector<int32_t> SavedSlotNumbers() const;
};

} // namespace bakery
