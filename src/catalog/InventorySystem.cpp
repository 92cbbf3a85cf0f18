/*
 * Keeps a list of item stacks in step with their keys in the preference store. Add fills up stacks
 * of the same item or opens new ones, Remove draws on one stack after another until the amount is
 * met, and Merge joins, swaps or moves the stacks of two slots; when they succeed they save what
 * they touched and raise OnInventoryChange. A stack is tied to its saved keys by its slot number,
 * not by its place in the list, and loading finds the slots by scanning the stored keys. Loading,
 * saving and deleting raise no event, so listeners do not hear of them.
 */
#include "catalog/InventorySystem.h"

#include <algorithm>
#include <set>

#include "catalog/BakedItem.h"
#include "catalog/IngredientItem.h"
#include "catalog/Inventory.h"
#include "catalog/SnackItem.h"
#include "core/GamePrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace bakery {
namespace {

// The largest number of eight digits, which is the longest SavedSlotNumbers accepts, so a slot
// handed out up to here is found again on load. The two bounds have to change together.
constexpr int32_t kHighestSlot = 99999999;

std::string Str(int32_t v) { return std::to_string(v); }

} // namespace

std::string InventorySystem::Name() const { return GetGameObject() ? GetGameObject()->name : std::string(); }

// A global inventory's keys start with its own tag alone; the others put
// Inventory::DataPrefixTag() in front of it. Stacks saved under one prefix are not found under
// another, so changing either part loses sight of them.
std::string InventorySystem::ppTag() const {
    return globalInventory ? dataPrefixTag : Inventory::DataPrefixTag() + dataPrefixTag;
}

InventorySystem::InventoryFullEvent& InventorySystem::OnAnyInventoryFull() {
    // One event for all inventories, built on the first call, so listeners and raisers meet on the
    // same object whatever order they start in. The argument tells a listener which inventory
    // refused.
    static InventoryFullEvent event;
    return event;
}

// A null item passes through here and is refused by the overload below.
bool InventorySystem::Add(const Item* item, int32_t quantity, bool flagNewItem) {
    return Add(std::make_shared<InventoryItem>(item, quantity), flagNewItem);
}

bool InventorySystem::Add(std::shared_ptr<InventoryItem> ii, bool flagNewItem) {
    if (!ii || !ii->item) {
        Log::Error(Name() + ": Cannot add a stack without an item.");
        return false;
    }
    // A count of nothing or less would be kept in memory while the save deletes it.
    if (ii->quantity <= 0) {
        Log::Error(Name() + ": Cannot add " + Str(ii->quantity) + " of " + ii->item->itemName + ".");
        return false;
    }
    ii->Flag_New_Item = flagNewItem;
    const int32_t limit = ii->item->stackLimit;
    const int32_t stacks = int32_t(inventory.size());
    // Whole stacks are counted, rounded down. With 5 slots, 4 stacks and a limit of 10, an add of
    // 25 counts as 2 more and is refused (6 > 5), while 15 counts as 1 and passes, though it may
    // end as two stacks.
    const bool full = maxNumberOfSlots > 0 &&
                      (stacks >= maxNumberOfSlots || (limit > 0 && stacks + ii->quantity / limit > maxNumberOfSlots));
    const std::string prefix = Name() + ": " + ii->item->itemName;

    // Only an amount below the limit looks for stacks to top up. With a limit of 10, adding 10
    // beside a stack of 7 opens a new stack; without a limit, everything goes into the first stack
    // of the item.
    if (ii->quantity < limit || limit == 0) {
        for (const auto& p : inventory) {
            if (p->item != ii->item) continue;
            const int32_t total = p->quantity + ii->quantity;
            // The whole amount fits, so no new slot is needed and this succeeds even when the
            // inventory is full.
            if (total <= limit || limit == 0) {
                Log::Info(prefix + " has increased quantity. [ +" + Str(ii->quantity) + " ]");
                p->quantity = total;
                p->Flag_New_Item = ii->Flag_New_Item;
                p->SaveData(ppTag(), -1);
                OnInventoryChange.Raise();
                return true;
            }
            if (p->quantity >= limit) {
                Log::Info("Skipping full stack... ");
                continue;
            }
            // A full inventory may only take what fits into one stack, so a part top-up
            // would leave a rest with nowhere to go.
            if (full) continue;
            // With a limit of 10, a stack of 7 and 5 to add, the total is 12: this stack becomes
            // 10 and the rest of 2 goes on to the next stack of the item, or to a new one below.
            // The event waits until the rest has found its place.
            const int32_t rest = total - limit;
            Log::Info(prefix + " has reached a max quantity of " + Str(limit) + ". Adding difference of +" + Str(rest) +
                      "...");
            p->quantity = limit;
            ii->quantity = rest;
            p->Flag_New_Item = ii->Flag_New_Item;
            p->SaveData(ppTag(), -1);
        }
    }

    // No stack has been changed when this refuses, because a full inventory skips the part top-ups
    // above.
    if (full) {
        Log::Warning(Name() + ": Inventory Full! Cannot add item.");
        OnAnyInventoryFull().Raise(*this);
        return false;
    }

    // An amount above the limit is split by recursion: 25 with a limit of 10 keeps 10 here and
    // passes on 15, which keeps 10 and passes on 5. The last 5 is below the limit and may top up
    // an older stack.
    if (limit > 0 && ii->quantity > limit) {
        const int32_t excess = ii->quantity - limit;
        ii->quantity = limit;
        Log::Info(prefix + " has reached a max quantity of " + Str(limit) + ". Adding difference of +" + Str(excess) +
                  "...");
        // The rest needs an object of its own, since ii itself joins the list with a full stack's
        // quantity.
        auto rest = ii->Clone();
        rest->quantity = excess;
        Add(rest, flagNewItem);
    }
    // Chosen only after the rest was added, because that call may have taken the lowest free slot.
    // It must be set before the save, which writes under the stack's own slot.
    ii->slot = getAvailableSlot();
    inventory.push_back(ii);
    ii->SaveData(ppTag(), -1);
    if (limit != 0) Log::Info(prefix + " has been added. [ " + Str(ii->quantity) + " / " + Str(limit) + " ]");
    else Log::Info(prefix + " has been added. [ " + Str(ii->quantity) + " ]");
    OnInventoryChange.Raise();
    return true;
}

bool InventorySystem::Remove(const std::shared_ptr<InventoryItem>& stack, bool itemIsExact,
                             int32_t quantityIfExactToRemove) {
    // Held here: leaving the list must not end the stack while it is still being saved.
    std::shared_ptr<InventoryItem> ii = stack; // NOLINT(performance-unnecessary-copy-initialization)
    if (!ii) return false;
    if (itemIsExact) {
        // Compares pointers, so another stack of the same item with the same quantity does not
        // count as this one.
        auto it = std::find(inventory.begin(), inventory.end(), ii);
        if (it != inventory.end()) {
            ii->quantity -= quantityIfExactToRemove;
            Log::Info(Name() + ": " + ii->name() + " has decreased quantity. [ -" + Str(quantityIfExactToRemove) +
                      " ] - Exact Item");
            if (ii->quantity <= 0) {
                inventory.erase(it);
                Log::Info(Name() + ": " + ii->name() + " has been removed. [ Exact Item ]");
                // Taking 5 from a stack of 3 leaves -2, so 2 more come from other stacks of the
                // item. They are asked for with a new object because RemoveByItem changes the one
                // it gets, and ii must keep its quantity for the save below.
                if (ii->quantity < 0) RemoveByItem(std::make_shared<InventoryItem>(ii->item, -ii->quantity));
            }
            // Also runs for a stack that has just left the list: saving a quantity of 0 or less
            // deletes its keys, so it does not come back on load.
            ii->SaveData(ppTag(), -1);
            OnInventoryChange.Raise();
            return true;
        }
        Log::Warning(Name() + ": Unable to remove exact reference. (Continuing to find item of same type)");
    }
    // From here on the amount is ii->quantity; quantityIfExactToRemove plays no part.
    return RemoveByItem(ii);
}

// Takes the amount from the first stack of the item in list order and calls itself for what that
// stack could not cover. Returns true once one stack was found, even when the stock runs out
// before the amount is met.
bool InventorySystem::RemoveByItem(const std::shared_ptr<InventoryItem>& ii) {
    auto it = std::find_if(inventory.begin(), inventory.end(), [&](const auto& p) { return p->item == ii->item; });
    if (it == inventory.end()) {
        Log::Info(Name() + ": No item removed.");
        return false;
    }
    // Keeps the stack alive after the erase, for the log and the save that follow.
    std::shared_ptr<InventoryItem> p = *it;
    p->quantity -= ii->quantity;
    Log::Info(Name() + ": " + p->name() + " has decreased quantity. [ -" + Str(ii->quantity) + " ]");
    if (p->quantity <= 0) {
        inventory.erase(it);
        Log::Info(Name() + ": " + p->name() + " has been removed. [ " + Str(-p->quantity) + " Excess ]");
        if (p->quantity < 0) {
            // Stacks of 3 and 4 with 5 to remove: the first falls to -2 and leaves, then 2 are
            // taken from the second, which keeps 2.
            ii->quantity = -p->quantity;
            RemoveByItem(ii);
        }
    }
    p->SaveData(ppTag(), -1);
    OnInventoryChange.Raise();
    return true;
}

bool InventorySystem::Has(const InventoryItem& ii, bool ignoreQuantity) const {
    if (ignoreQuantity)
        return std::any_of(inventory.begin(), inventory.end(), [&](const auto& p) { return p->item == ii.item; });
    // Adds up all stacks of the item, so 6 are found in stacks of 4 and 2. A quantity of 0 is met
    // even without any stack.
    return Count(ii) >= ii.quantity;
}

// Items are matched by address, so both sides must point to the same Item object; the overload
// below matches by hashName instead.
int32_t InventorySystem::Count(const InventoryItem& ii) const {
    int32_t total = 0;
    for (const auto& p : inventory)
        if (p->item == ii.item) total += p->quantity;
    return total;
}

int32_t InventorySystem::Count(const std::string& itemHashName) const {
    int32_t total = 0;
    for (const auto& p : inventory)
        if (p->item && p->item->hashName == itemHashName) total += p->quantity;
    return total;
}

// Baked goods count at their price with markup, ingredients at regularRate and snacks at
// basePrice. A stack of another kind, or without an item, adds nothing.
Money InventorySystem::GetInventoryValue() const {
    Money value(0, 0);
    for (const auto& p : inventory) {
        if (const auto* baked = dynamic_cast<const BakedItem*>(p->item))
            value.addMoney(baked->getPriceWithMarkup(true).getMultipliedValue(p->quantity));
        else if (const auto* ingredient = dynamic_cast<const IngredientItem*>(p->item))
            value.addMoney(ingredient->regularRate * static_cast<float>(p->quantity));
        else if (const auto* snack = dynamic_cast<const SnackItem*>(p->item))
            value.addMoney(snack->basePrice.getMultipliedValue(p->quantity));
    }
    return value;
}

std::vector<int32_t> InventorySystem::SavedSlotNumbers() const {
    std::vector<int32_t> slots;
    // Every saved stack, wherever it sits: an add may spill past the slot limit, and
    // stopping after a number of empty slots would lose stacks saved above the slots
    // the player has sold out.
    const std::string prefix = ppTag();
    static constexpr std::string_view suffix = "ItemHash";
    for (const std::string& key : GamePrefs().KeysWithPrefix(prefix, suffix)) {
        // A key with no slot number between prefix and suffix would leave digits empty, and
        // front() needs at least one character.
        if (key.size() == prefix.size() + suffix.size()) continue;
        const std::string_view digits(key.data() + prefix.size(), key.size() - prefix.size() - suffix.size());
        // With the prefix "Inventory", "Inventory12ItemHash" gives 12, while
        // "InventoryPantry3ItemHash" is passed over because "Pantry3" is not a number. Eight
        // digits always fit into the int that stoi returns, and barring a leading 0 rules out slot
        // 0 and a second spelling such as "07".
        if (digits.size() > 8 || digits.front() == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        slots.push_back(std::stoi(std::string(digits)));
    }
    // Sorted as numbers, so slot 2 comes before slot 10 and the loaded list is in slot order.
    std::sort(slots.begin(), slots.end());
    return slots;
}

void InventorySystem::ReadStacks() {
    inventory.clear();
    const std::string prefix = ppTag();
    for (int32_t n : SavedSlotNumbers()) {
        auto stack = std::make_shared<InventoryItem>();
        // A slot whose data does not load is left out, and the others are still read.
        if (stack->LoadData(prefix, n)) inventory.push_back(std::move(stack));
    }
}

void InventorySystem::LoadInventory() {
    // Stays false while the list is being refilled, so code that checks it does not take a
    // half-read list for the stock.
    isLoaded = false;
    Log::Info(Name() + ": *** Loading Inventory ***");
    ReadStacks();
    Log::Info(Name() + ": *** Inventory Loaded! ***");
    isLoaded = true;
}

void InventorySystem::SaveInventory() {
    Log::Info(Name() + ": *** Saving Inventory ***");
    for (const auto& p : inventory) p->SaveData(ppTag(), -1);
    Log::Info(Name() + ": *** Inventory Saved! ***");
}

void InventorySystem::DeleteInventory() {
    Log::Info(Name() + ": *** Deleting Inventory ***");
    // Reads the store again first, so the deletion goes by what is saved and not by what the list
    // happened to hold.
    ReadStacks();
    for (const auto& p : inventory) p->DeleteData(ppTag(), p->slot);
    Log::Info(Name() + ": *** Inventory Deleted! ***");
}

// Returns the lowest free slot, so gaps are filled first: with 1, 2 and 4 taken it gives 3. 0
// means that none is free.
int32_t InventorySystem::getAvailableSlot() const {
    std::set<int32_t> used;
    for (const auto& p : inventory) used.insert(p->slot);
    for (int32_t n = 1; n <= kHighestSlot; ++n)
        if (!used.count(n)) return n;
    return 0;
}

bool InventorySystem::isSlotAvailable(int32_t slotNum) const { return !findInventoryItemInSlot(slotNum); }

std::shared_ptr<InventoryItem> InventorySystem::findInventoryItemInSlot(int32_t slotNum) const {
    for (const auto& p : inventory)
        if (p->slot == slotNum) return p;
    return nullptr;
}

bool InventorySystem::Merge(int32_t slotFrom, int32_t slotTo) {
    if (!_Merge(slotFrom, slotTo)) return false;
    // A swap or move changes slot numbers but not list positions, so the list is put in order
    // before listeners read it.
    SortInventoryBySlot();
    OnInventoryChange.Raise();
    return true;
}

// Does the work without sorting or raising the event, which Merge adds on success. slotTo should
// lie between 1 and kHighestSlot, as loading ignores other slots.
bool InventorySystem::_Merge(int32_t slotFrom, int32_t slotTo) {
    // A stack dropped back onto its own slot would count as its own partner and merge into
    // itself: its quantity doubled against the limit, or the whole stack thrown away.
    if (slotFrom == slotTo) return false;
    std::shared_ptr<InventoryItem> from = findInventoryItemInSlot(slotFrom);
    if (!from) return false;
    std::shared_ptr<InventoryItem> to = findInventoryItemInSlot(slotTo);
    if (to && to->item == from->item) {
        const int32_t limit = to->item->stackLimit;
        const int32_t sum = to->quantity + from->quantity;
        // With a limit of 10, dropping 6 onto 7 makes 13: the target gets 10 and 3 stay behind in
        // their old slot.
        if (limit > 0 && sum > limit) {
            to->quantity = limit;
            from->quantity = sum - limit;
        } else {
            to->quantity = sum;
            from->quantity = 0;
            // The local pointer keeps the emptied stack alive, so the save below can still delete
            // its keys.
            std::erase(inventory, from);
        }
    } else if (to) {
        std::swap(to->slot, from->slot);
    } else {
        // An empty stack saved under the old slot clears the keys there; otherwise the moved stack
        // would be loaded twice.
        InventoryItem vacated;
        vacated.slot = from->slot;
        from->slot = slotTo;
        vacated.SaveData(ppTag(), -1);
    }
    from->SaveData(ppTag(), -1);
    if (to) to->SaveData(ppTag(), -1);
    return true;
}

void InventorySystem::SortInventoryBySlot() {
    std::stable_sort(inventory.begin(), inventory.end(),
                     [](const auto& a, const auto& b) { return a->slot < b->slot; });
}

} // namespace bakery
