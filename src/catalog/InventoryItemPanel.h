#pragma once
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class InventoryItem;
class InventorySystem;

// One row of an inventory list. It keeps the stack it stands for, so that whatever
// acts on the row knows which one it is, and fills in what the player wants to
// read there: the item's name in a child label "Name", and the count in
// "Quantity", where its template has them.
class InventoryItemPanel : public Component {
public:
    bool WantsUpdate() const override { return false; }

    void Init(std::shared_ptr<InventoryItem> ii, InventorySystem* inventorySystem);

    const std::shared_ptr<InventoryItem>& Stack() const { return stack_; }
    InventorySystem* Inventory() const { return inventory_.Get(); }

private:
    std::shared_ptr<InventoryItem> stack_;
    Ref<InventorySystem> inventory_;
};

} // namespace bakery
