#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;
class InventorySystem;
class InventoryItem;
class ScrollRect;

// A scrolling list of one inventory: a row per stack, then one filler entry,
// brought up to date whenever the inventory changes (rebuilt when its stacks do). While paused (something is being
// dragged over the list, say) changes are only noted, and the list catches up in the first frame after the pause ends.
class InventoryDisplay : public Component {
public:
    Ref<InventorySystem> inventorySystem;
    // Template names; the panel template carries an InventoryItemPanel.
    std::string emptyEntryTemplate;
    std::string panelTemplate;
    Ref<ScrollRect> scrollRect;
    bool pauseInventoryUpdate = false;
    bool needsUpdate = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

    void LoadUI();
    void ClearUI();
    void OnInventoryChange();

private:
    // Shows the stacks again in the rows made for them last time, when the list
    // holds the same stacks in the same order and every row is still there: a
    // change of quantity changes a label, not the rows.
    bool RefreshRows(const std::vector<std::shared_ptr<InventoryItem>>& stacks, InventorySystem* inventory);

    ScopedConnection inventoryListener_;
    std::vector<std::shared_ptr<InventoryItem>> rowStacks_;
    std::vector<Ref<GameObject>> rows_; // a row per stack, then the filler
};

} // namespace bakery
