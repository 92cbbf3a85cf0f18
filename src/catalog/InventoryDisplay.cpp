/*
 * Shows an inventory as rows in a scroll view, one per stack, followed by a filler entry. While
 * enabled it listens for inventory changes, and each change leads to LoadUI, either at once or,
 * when paused, from the first Update after the pause. LoadUI first tries to reuse the rows it
 * built last time and otherwise clears the content and builds all of them again. `rowStacks_` and
 * `rows_` record that last build and must change together.
 */
#include "catalog/InventoryDisplay.h"

#include <vector>

#include "catalog/InventoryItemPanel.h"
#include "catalog/InventorySystem.h"
#include "platform/system/Log.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {
namespace {

GameObject* ContentOf(const Ref<ScrollRect>& scrollRect) {
    ScrollRect* scroll = scrollRect.Get();
    return scroll ? scroll->content.Get() : nullptr;
}

} // namespace

void InventoryDisplay::OnEnable() {
    // Draws before listening, because changes made while the display was disabled were not heard.
    LoadUI();
    if (InventorySystem* inventory = inventorySystem.Get())
        inventoryListener_ = inventory->OnInventoryChange.Add([this] { OnInventoryChange(); });
    else Log::Warning("InventoryDisplay on " + GetGameObject()->Path() + ": no inventory to show");
}

// The listener captures `this`, so it must not stay connected past the time the display is in use.
void InventoryDisplay::OnDisable() { inventoryListener_.Disconnect(); }

void InventoryDisplay::Update(float) {
    if (pauseInventoryUpdate || !needsUpdate) return;
    // However many changes came during the pause, they cost one reload.
    needsUpdate = false;
    LoadUI();
}

void InventoryDisplay::OnInventoryChange() {
    if (!pauseInventoryUpdate) LoadUI();
    else needsUpdate = true;
}

void InventoryDisplay::ClearUI() {
    GameObject* content = ContentOf(scrollRect);
    if (!content) return;
    // Gathered first, so that nothing done to an entry can disturb the walk over the children.
    std::vector<GameObject*> entries;
    for (const auto& entry : content->Children()) entries.push_back(entry.get());
    for (GameObject* entry : entries) {
        // Destruction waits for the frame's end; hidden now, the old rows leave the
        // layout at once instead of standing beside the new ones until then.
        entry->SetActive(false);
        entry->Destroy();
    }
}

// Refills the existing rows and returns true when they still match. Stacks are compared by pointer
// and order, not by content: a changed quantity in the same stack only refreshes its panel, while
// an added, removed or moved stack returns false and makes LoadUI rebuild. The extra one in the
// count is the filler, so 3 stacks need 4 rows.
bool InventoryDisplay::RefreshRows(const std::vector<std::shared_ptr<InventoryItem>>& stacks,
                                   InventorySystem* inventory) {
    if (stacks != rowStacks_ || rows_.size() != stacks.size() + 1) return false;
    // Any row destroyed, on its way out or hidden from elsewhere also forces a rebuild.
    for (const Ref<GameObject>& row : rows_)
        if (!row.Get() || row.Get()->IsDestroying() || !row.Get()->ActiveSelf()) return false;
    for (size_t i = 0; i < stacks.size(); ++i)
        if (auto* panel = rows_[i].Get()->GetComponent<InventoryItemPanel>()) panel->Init(stacks[i], inventory);
    return true;
}

void InventoryDisplay::LoadUI() {
    GameObject* content = ContentOf(scrollRect);
    InventorySystem* inventory = inventorySystem.Get();
    // A copy: a row's own start-up might change the inventory under us.
    const std::vector<std::shared_ptr<InventoryItem>> stacks = inventory
                                                                   ? inventory->inventory
                                                                   : std::vector<std::shared_ptr<InventoryItem>>{};
    if (content && RefreshRows(stacks, inventory)) return;
    ClearUI();
    rowStacks_.clear();
    rows_.clear();
    if (!content) {
        Log::Warning("InventoryDisplay on " + GetGameObject()->Path() + ": the scroll view has no content to fill");
        return;
    }
    const TemplateLibrary& templates = TemplateLibrary::Global();
    // Turns false when a row or the filler cannot be created. `rows_` is then emptied, and since a
    // size of 0 never equals the stack count plus one, the next RefreshRows fails and the list is
    // built anew.
    bool whole = true;
    for (const auto& stack : stacks) {
        Result<GameObject*> row = templates.Instantiate(panelTemplate, *content);
        if (!row) { // already logged
            whole = false;
            continue;
        }
        rows_.emplace_back(*row);
        if (auto* panel = (*row)->GetComponent<InventoryItemPanel>()) panel->Init(stack, inventory);
        else Log::Error("InventoryDisplay: template '" + panelTemplate + "' has no InventoryItemPanel");
    }
    // Created after the stacks' rows, so it takes the last place in `rows_`, where RefreshRows
    // does not look for a panel.
    Result<GameObject*> filler = templates.Instantiate(emptyEntryTemplate, *content); // a failure is logged
    if (!filler) whole = false;
    else rows_.emplace_back(*filler);
    // A list that could not be made whole is made again next time.
    if (whole) rowStacks_ = stacks;
    else rows_.clear();
}

} // namespace bakery
