#pragma once
#include <memory>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

class InventoryItem;
class ScrollDefault;
class Slot;

// The shop floor's shelves: orders the slots, gives every stack of the bakery and
// snack inventories a displayed object, marks what the customer being served
// wants and scrolls there, and tells customers what is on show.
class SlotManager : public Component {
public:
    using Stack = std::shared_ptr<InventoryItem>;
    // A shelf further than this from the view is scrolled to, and then brought this
    // much further in from the edge.
    static constexpr float SCROLL_DISTANCE = 500;
    static constexpr float SCROLL_EXTRA = 260;

    // Set when slots may have appeared (an upgrade); the next showing sorts again.
    static inline bool reSortSlots = false;

    Ref<ScrollDefault> scrollDefault;
    Ref<GameObject> centerObject;

    // Placement order: nearest the centre first, fridges last.
    std::vector<Ref<Slot>> slots;
    bool isLoaded = false;
    bool isSlotsBeingSorted = false;

    // The shop floor's shelves: the session's `bakerySlotManager`, the one way to them.
    static SlotManager* SharedInstance();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update(float dt) override;

    void SortSlots();
    bool isSlotsReady() const;
    void FindPlaceForInventoryItems(const std::vector<Stack>& inventoryItems);
    void RezSlotObject(Slot& slot, const Stack& ii);
    bool isAvailableOnShelf(const InventoryItem* ii) const;
    bool isAvailableOnShelf(const Stack& ii) const { return isAvailableOnShelf(ii.get()); }
    void NewOrder(const InventoryItem* ii, bool collected);
    void NewOrder(const Stack& ii, bool collected) { NewOrder(ii.get(), collected); }
    void ClearOrder();
    void Bakery_OnInventoryChange();
    // A displayed object has left its slot: the next frame places what waits for room.
    void SlotVacated() { isLoaded = false; }

private:
    void PlaceStack(const Stack& ii);
    void ScrollToShelf(GameObject& displayed);

    bool sortPending_ = false;
    ScopedConnection bakeryChanged_;
    ScopedConnection snacksChanged_;
};

} // namespace bakery
