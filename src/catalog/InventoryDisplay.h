#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Ref.h"

namespace bakery {

class InventorySystem;
class ScrollRect;

// A scrolling list of one inventory: a row per stack, then one filler entry,
// rebuilt whenever the inventory changes. While paused (something is being dragged
// over the list, say) changes are only noted, and the list catches up in the first
// frame after the pause ends.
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
    ScopedConnection inventoryListener_;
};

} // namespace bakery
