/*
 * Prepares a shelf place for stock. Awake resolves the configured preferred item, reports setup
 * mistakes and destroys the authored children; Start then lets a saved snack choice replace that
 * item. Start and Update keep checking until no child is left and isReady is set. Occupancy is
 * read from the child count, so there is no separate flag to keep in step.
 */
#include "bakery/Slot.h"

#include "bakery/SlotObject.h"
#include "catalog/Catalog.h"
#include "catalog/SlotItem.h"
#include "core/GamePrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"

namespace bakery {

std::string Slot::PreferredKey(SlotType type, int32_t id) {
    return std::string(PREFERRED_KEY_PREFIX) + EnumName(type) + std::to_string(id);
}

void Slot::Awake() {
    // The backdrop only helps whoever lays out the shelves; players never see it.
    if (Image* backdrop = GetGameObject()->GetComponent<Image>()) {
        Color c = backdrop->GetColor();
        c.a = 0;
        backdrop->SetColor(c);
    }
    if (!preferredItemHash.empty()) {
        const Catalog* catalog = Catalog::SharedInstance();
        preferredItem = catalog ? catalog->FindFromHash<SlotItem>(preferredItemHash) : nullptr;
        if (!preferredItem) Log::Warning("Slot: unknown preferred item '" + preferredItemHash + "'");
    }
    // Runs after the lookup because two of its checks read preferredItem. A hash that was not
    // found therefore warns here too, unless ignorePreferredItem is set.
    Validate();
    ClearSlot();
}

void Slot::Validate() const {
    const GameObject* self = GetGameObject();
    const GameObject* grandparent = self->Parent() ? self->Parent()->Parent() : nullptr;
    const std::string where = (grandparent ? grandparent->name : std::string()) + "/" + self->name;
    if (self->tag != TAG) Log::Warning(where + ": Tag not set to 'Slot'");
    if (slotType == SlotType::Undefined) Log::Warning(where + ": Slot type not set!");
    if (!preferredItem && !ignorePreferredItem) Log::Warning(where + ": No preferred item set!");
    if (preferredItem && preferredItem->slotType != slotType)
        Log::Warning(where + ": Preferred item slot type doesn't match slot type!");
}

void Slot::Start() {
    // Loading here, after Awake, is what lets the saved choice win over the configured one.
    LoadPreferredItem();
    InitialClearCheck();
}

void Slot::Update(float) { InitialClearCheck(); }

void Slot::LoadPreferredItem() {
    if (savePreferredID <= 0) return;
    const std::string hash = GamePrefs().GetString(PreferredKey(slotType, savePreferredID), "");
    if (hash.empty()) return;
    const Catalog* catalog = Catalog::SharedInstance();
    if (!catalog) return;
    auto it = catalog->SnackItems.find(hash);
    if (it != catalog->SnackItems.end()) preferredItem = it->second;
    else Log::Warning("Slot: saved preferred snack '" + hash + "' is not in the catalog");
}

bool Slot::isOccupied() const { return GetGameObject()->ChildCount() > 0; }

SlotObject* Slot::DisplayedObject() const {
    const GameObject* first = GetGameObject()->Child(0);
    return first ? first->GetComponent<SlotObject>() : nullptr;
}

void Slot::ClearSlot() {
    for (const auto& child : GetGameObject()->Children()) child->Destroy();
}

void Slot::InitialClearCheck() {
    // Once the slot is ready its children are stock on display; without this return the next
    // Update would destroy them.
    if (isReady) return;
    // Destruction lands at the end of the frame, so a slot with leftovers looks again
    // next frame.
    if (isOccupied()) ClearSlot();
    else isReady = true;
}

} // namespace bakery
