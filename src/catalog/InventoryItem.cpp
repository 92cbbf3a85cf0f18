/*
 * Moves one stack between memory and the preference store, as three keys that share a prefix and a
 * slot number. Saving also serves as removal: a stack without an item or with nothing left has its
 * keys deleted. Loading finds the item again through the catalog by its hash name.
 */
#include "catalog/InventoryItem.h"

#include "catalog/Catalog.h"
#include "core/GamePrefs.h"
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace bakery {

std::string InventoryItem::name() const { return item ? item->itemName : std::string(); }

// The copy points to the same item and keeps the slot, so it needs a slot of its own before it is
// saved beside the original. Flag_New_Item is not carried over.
std::shared_ptr<InventoryItem> InventoryItem::Clone() const {
    auto copy = std::make_shared<InventoryItem>(item, quantity);
    copy->slot = slot;
    return copy;
}

// On false the stack may already be partly overwritten, with a null item for instance, so drop it
// rather than use it.
bool InventoryItem::LoadData(const std::string& prefixKey, int32_t slotIndex) {
    const int32_t n = slotIndex == -1 ? slot : slotIndex;
    PreferenceStore& prefs = GamePrefs();
    // One key buffer with the three suffixes swapped in: loading runs over every stack.
    std::string key = prefixKey + std::to_string(n);
    const size_t stem = key.size();
    key += "ItemHash";
    // One lookup on the common path; only an empty text needs telling apart from no key.
    const std::string hash = prefs.GetString(key, "");
    if (hash.empty() && !prefs.HasKey(key)) return false;
    const Catalog* catalog = Catalog::SharedInstance();
    item = catalog ? catalog->FindFromHash<Item>(hash) : nullptr;
    if (!item) {
        Log::Warning("ItemHash key found but item returned from Catalog is null!");
        return false;
    }
    // Cuts the buffer back to prefix and number: "Pantry3ItemHash" becomes "Pantry3", ready for
    // the next suffix.
    key.resize(stem);
    key += "Slot";
    // Without a saved slot, the number in the key is used.
    slot = prefs.GetInt(key, n);
    key.resize(stem);
    key += "Quantity";
    quantity = prefs.GetInt(key, 0);
    return quantity > 0;
}

void InventoryItem::SaveData(const std::string& prefixKey, int32_t slotIndex) const {
    const int32_t n = slotIndex == -1 ? slot : slotIndex;
    PreferenceStore& prefs = GamePrefs();
    // Callers rely on the other branch: after taking the last unit they save the stack again, and
    // that clears its keys.
    if (quantity > 0 && item) {
        Log::Info("Saving InventoryItem '" + item->hashName + "'...");
        prefs.SetString(Key(prefixKey, n, "ItemHash"), item->hashName);
        prefs.SetInt(Key(prefixKey, n, "Quantity"), quantity);
        prefs.SetInt(Key(prefixKey, n, "Slot"), slot);
        return;
    }
    if (!item) Log::Info("Clearing InventoryItem Slot " + std::to_string(slot));
    else Log::Info("Removing InventoryItem Save of '" + item->hashName + "'...");
    prefs.DeleteKey(Key(prefixKey, n, "ItemHash"));
    prefs.DeleteKey(Key(prefixKey, n, "Quantity"));
    prefs.DeleteKey(Key(prefixKey, n, "Slot"));
}

// Deletes the keys whatever the quantity is; the stack in memory stays as it was.
void InventoryItem::DeleteData(const std::string& prefixKey, int32_t slotIndex) const {
    const int32_t n = slotIndex == -1 ? slot : slotIndex;
    if (item) Log::Info("Deleting InventoryItem " + std::to_string(n) + "  ('" + item->hashName + "')");
    else Log::Info("Deleting InventoryItem " + std::to_string(n));
    PreferenceStore& prefs = GamePrefs();
    prefs.DeleteKey(Key(prefixKey, n, "ItemHash"));
    prefs.DeleteKey(Key(prefixKey, n, "Quantity"));
    prefs.DeleteKey(Key(prefixKey, n, "Slot"));
}

} // namespace bakery
