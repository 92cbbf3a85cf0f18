/*
 * Keeps inventory stacks matched to shelf slots. Sorting builds the slot list that placing, order
 * marking and availability checks walk, so it has to come first. Placing hangs on isLoaded: an
 * inventory change, a vacated slot or a fresh enable clears it, and the next update that finds
 * both inventories loaded and the slots ready goes through the stacks again. A stack not yet on
 * show gets an object built in a matching free slot, and that object reports back when it is
 * destroyed. Order requests are passed on to the displayed objects of the same item.
 */
#include "bakery/SlotManager.h"

#include <algorithm>
#include <cmath>

#include "bakery/Slot.h"
#include "bakery/SlotObject.h"
#include "catalog/Inventory.h"
#include "catalog/InventoryItem.h"
#include "catalog/InventorySystem.h"
#include "catalog/SlotItem.h"
#include "core/GameController.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/system/Log.h"
#include "platform/system/ResettableStatics.h"
#include "ui/ScrollHelpers.h"

namespace bakery {
namespace {

// An asked-for re-sort belongs to the run that asked.
const ResetsWith kResetStatics([] { SlotManager::reSortSlots = false; });

} // namespace

namespace {

// Two separate objects with equal hashName count as one item. A null matches nothing, not even
// another null.
bool SameItem(const Item* a, const Item* b) { return a && b && (a == b || a->hashName == b->hashName); }

std::string DistanceText(float distance) {
    std::string text = std::to_string(distance);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

// Null when there is no game or it has no live slot manager, so callers have to check.
SlotManager* SlotManager::SharedInstance() {
    GameController* game = GameController::SharedInstance();
    return game ? game->bakerySlotManager.Get() : nullptr;
}

void SlotManager::OnEnable() {
    // The objects below are not yet shown while this runs, so the slots an upgrade
    // brought are looked for in the first frame, ahead of placing.
    if (reSortSlots) {
        reSortSlots = false;
        sortPending_ = true;
    }
    // The handlers do no placing themselves, they just clear isLoaded; several changes within a
    // frame therefore cost one placing pass.
    if (InventorySystem* bakery = Inventory::Bakery())
        bakeryChanged_ = bakery->OnInventoryChange.Add([this] { Bakery_OnInventoryChange(); });
    if (InventorySystem* snacks = Inventory::Snacks())
        snacksChanged_ = snacks->OnInventoryChange.Add([this] { Bakery_OnInventoryChange(); });
    // Changes made while disabled went unheard because OnDisable disconnects, so enabling asks for
    // a full pass.
    isLoaded = false;
}

void SlotManager::Start() { SortSlots(); }

void SlotManager::OnDisable() {
    bakeryChanged_.Disconnect();
    snacksChanged_.Disconnect();
}

void SlotManager::Bakery_OnInventoryChange() { isLoaded = false; }

void SlotManager::SortSlots() {
    isSlotsBeingSorted = true;
    slots.clear();
    std::vector<Ref<Slot>> fridges;
    int skipped = 0;
    if (Scene* scene = GetScene())
        for (GameObject* o : scene->FindWithTag(Slot::TAG)) {
            Slot* slot = o->GetComponent<Slot>();
            if (!slot || slot->slotType == SlotType::Undefined) ++skipped;
            else if (slot->slotType == SlotType::Fridge) fridges.emplace_back(slot);
            else slots.emplace_back(slot);
        }
    // Without a centre object, distances are measured from a default Vec2 instead.
    const GameObject* center = centerObject.Get();
    const Vec2 origin = center ? center->rect.WorldPosition() : Vec2{};
    auto distance = [&](const Ref<Slot>& s) {
        const Vec2 d = s->GetGameObject()->rect.WorldPosition() - origin;
        return std::hypot(d.x, d.y);
    };
    std::sort(slots.begin(), slots.end(),
              [&](const Ref<Slot>& a, const Ref<Slot>& b) { return distance(a) < distance(b); });
    // Fridges join after the sort and keep the order in which they were found, so a fridge 10 away
    // still comes behind a shelf slot 900 away.
    slots.insert(slots.end(), fridges.begin(), fridges.end());
    if (skipped > 0)
        Log::Warning("Slot Manager: Skipped " + std::to_string(skipped) + " slot(s) with errors / warnings.");
    isSlotsBeingSorted = false;
}

// A slot that has gone since the last sort counts as ready, and so does an empty list; neither can
// hold up placing.
bool SlotManager::isSlotsReady() const {
    if (isSlotsBeingSorted) return false;
    return std::all_of(slots.begin(), slots.end(), [](const Ref<Slot>& s) {
        const Slot* slot = s.Get();
        return !slot || slot->isReady;
    });
}

void SlotManager::Update(float) {
    if (sortPending_) {
        sortPending_ = false;
        SortSlots();
    }
    if (isLoaded) return;
    InventorySystem* bakery = Inventory::Bakery();
    InventorySystem* snacks = Inventory::Snacks();
    if (!bakery || !snacks || !bakery->isLoaded || !snacks->isLoaded || !isSlotsReady()) return;
    // Copies: placing builds objects whose start-up may change an inventory.
    const std::vector<Stack> baked = bakery->inventory;
    const std::vector<Stack> snackStacks = snacks->inventory;
    FindPlaceForInventoryItems(baked);
    FindPlaceForInventoryItems(snackStacks);
    // Set even if some stack found no room. Such a stack waits until an inventory change or
    // SlotVacated clears the flag, which spares a search and a warning every frame.
    isLoaded = true;
}

void SlotManager::FindPlaceForInventoryItems(const std::vector<Stack>& inventoryItems) {
    for (const Stack& ii : inventoryItems)
        if (ii && ii->item) PlaceStack(ii);
}

// Three passes over the slots: already on show, then a free slot that prefers this item, then a
// free slot of its type. Since slots is in placement order, the first hit is also the best placed
// one.
void SlotManager::PlaceStack(const Stack& ii) {
    for (const auto& ref : slots) {
        const Slot* slot = ref.Get();
        if (!slot || !slot->isOccupied()) continue;
        // Compares the stack itself, not its item. That makes repeated passes harmless for stacks
        // on show, while two stacks of one item still get an object each.
        if (const SlotObject* shown = slot->DisplayedObject(); shown && shown->GetInventoryItem() == ii) return;
    }
    for (const auto& ref : slots) {
        Slot* slot = ref.Get();
        if (slot && slot->preferredItem && SameItem(slot->preferredItem, ii->item) && !slot->isOccupied())
            return RezSlotObject(*slot, ii);
    }
    // An item that is no SlotItem has no slot type, so the last pass cannot match it and it ends
    // at the warning.
    const auto* item = dynamic_cast<const SlotItem*>(ii->item);
    for (const auto& ref : slots) {
        Slot* slot = ref.Get();
        if (item && slot && slot->slotType == item->slotType && !slot->isOccupied()) return RezSlotObject(*slot, ii);
    }
    Log::Warning("Couldn't find a place for '" + ii->item->hashName + "'");
}

void SlotManager::RezSlotObject(Slot& slot, const Stack& ii) {
    const auto* item = ii ? dynamic_cast<const SlotItem*>(ii->item) : nullptr;
    if (!item) {
        Log::Error("Unable to instantiate slot object!");
        return;
    }
    // The new object becomes a child of the slot, which is what makes the slot occupied for the
    // stacks placed after it.
    Result<GameObject*> made = TemplateLibrary::Global().Instantiate(item->bakerySlotObject, *slot.GetGameObject());
    if (!made) return;
    SlotObject* shown = (*made)->GetComponent<SlotObject>();
    if (!shown) {
        // Left in place it would hold the slot for good with nothing to show.
        Log::Error("Slot object template '" + item->bakerySlotObject + "' has no SlotObject");
        (*made)->Destroy();
        return;
    }
    // The manager reference is how the object calls SlotVacated when it is destroyed, letting a
    // waiting stack move in.
    shown->SetManager(this);
    shown->Init(ii);
}

// Matches by item and ignores quantity: a single piece on show is enough for an order line of
// three. An object that has let go of its stack while it vanishes is skipped.
bool SlotManager::isAvailableOnShelf(const InventoryItem* ii) const {
    if (!ii) {
        Log::Warning("InventoryItem is null!");
        return false;
    }
    for (const auto& ref : slots) {
        const Slot* slot = ref.Get();
        if (!slot || !slot->isOccupied()) continue;
        const SlotObject* shown = slot->DisplayedObject();
        if (!shown) {
            Log::Warning("SlotObject is null!");
            continue;
        }
        const Stack& stack = shown->GetInventoryItem();
        if (!stack) {
            Log::Warning("SlotObject InventoryItem is null!");
            continue;
        }
        if (SameItem(stack->item, ii->item)) return true;
    }
    return false;
}

// Marks every displayed stack of the line's item, or unmarks them once the line is collected.
// Marks on other items are left alone; ClearOrder removes those.
void SlotManager::NewOrder(const InventoryItem* ii, bool collected) {
    if (!ii) {
        Log::Warning("InventoryItem is null!");
        return;
    }
    bool scrolled = false;
    for (const auto& ref : slots) {
        const Slot* slot = ref.Get();
        if (!slot || !slot->isOccupied()) continue;
        SlotObject* shown = slot->DisplayedObject();
        if (!shown) {
            Log::Warning("SlotObject is null!");
            continue;
        }
        const Stack& stack = shown->GetInventoryItem();
        if (!stack || !SameItem(stack->item, ii->item)) continue;
        if (collected) {
            shown->SubmitRequestNotification(nullptr);
            continue;
        }
        shown->SubmitRequestNotification(ii);
        // Only one scroll per call: the first match in placement order whose shelf can be found
        // decides where the view goes.
        if (!scrolled) {
            GameObject* object = shown->GetGameObject();
            // The object's parent is its slot; the shelf is two levels above that slot. With a
            // shallower hierarchy the mark is still set but nothing scrolls.
            GameObject* slotParent = object->Parent() ? object->Parent()->Parent() : nullptr;
            if (GameObject* shelf = slotParent ? slotParent->Parent() : nullptr) {
                ScrollToShelf(*shelf);
                scrolled = true;
            }
        }
    }
}

void SlotManager::ScrollToShelf(GameObject& shelf) {
    ScrollDefault* scroll = scrollDefault.Get();
    ScrollRect* view = scroll ? scroll->scrollRect.Get() : nullptr;
    GameObject* content = view ? view->content.Get() : nullptr;
    if (!content) return;
    // With the shelf at 800 and the content at -300 the distance is 1100, so the view moves; with
    // the shelf at 200 it is exactly 500 and the view stays.
    const float distance = std::fabs(shelf.rect.AnchoredPosition().x - content->rect.AnchoredPosition().x);
    Log::Info("Shelf distance: " + DistanceText(distance));
    if (distance <= SCROLL_DISTANCE) return;
    scroll->SnapTo(&shelf, false);
    view->StopMovement();
    // Read after SnapTo, so the extra offset is added to the snapped position and not to the one
    // before it.
    Vec2 at = content->rect.AnchoredPosition();
    at.x += SCROLL_EXTRA;
    content->rect.SetAnchoredPosition(at);
}

void SlotManager::ClearOrder() {
    for (const auto& ref : slots) {
        const Slot* slot = ref.Get();
        if (!slot || !slot->isOccupied()) continue;
        if (SlotObject* shown = slot->DisplayedObject()) shown->SubmitRequestNotification(nullptr);
    }
}

} // namespace bakery
