// The bot on the shop floor beside the counter: the tip jar, the lemon tree, the
// snack slots, and whether the shelves have room for a batch.
#include <algorithm>
#include <memory>

#include "app/Autoplay.h"
#include "app/AutoplayScene.h"
#include "app/Game.h"
#include "bakery/Slot.h"
#include "bakery/TreeLemon.h"
#include "catalog/BakedItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventoryItem.h"
#include "catalog/InventorySystem.h"
#include "catalog/SlotItem.h"
#include "core/GameController.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace bakery {
using namespace autoplay;
namespace {

const char* const kShelves = "Main/Bakery/Shelves/View/Content";
const char* const kTipJar = "Main/Bakery/TipJar";
const char* const kTree = "Main/Bakery/LemonTree";
const char* const kChooser = "Main/SnackChooser/Panel";
constexpr double kTipLookEvery = 45;
constexpr double kRestockLookEvery = 30;
// A tree that keeps its lemons (the pantry could not take the juice) is tried again later.
constexpr double kLemonRetry = 30;
constexpr int kMostPages = 8;
// A snack pack is bought only while this much is left over for ingredients.
constexpr int64_t kSnackReserveCents = 6000;
constexpr float kLayoutWidth = 800;

// The slots of `type` on the shelves that are set up (a shelf not yet bought is off),
// and those of them that show nothing.
void CountSlots(GameObject& root, SlotType type, int& slots, int& empty) {
    for (const auto& child : root.Children()) {
        if (!child->ActiveSelf()) continue;
        if (const Slot* slot = child->GetComponent<Slot>(); slot && slot->slotType == type) {
            ++slots;
            if (child->ChildCount() == 0) ++empty;
        }
        CountSlots(*child, type, slots, empty);
    }
}

// Every stack of the bakery and snack stocks stands in a place of its kind, or waits
// for one: what is free is what the stacks leave over.
void CountStacks(const InventorySystem* stock, SlotType type, int& stacks) {
    if (!stock) return;
    for (const auto& stack : stock->inventory) {
        const auto* item = stack ? dynamic_cast<const SlotItem*>(stack->item) : nullptr;
        if (item && item->slotType == type) ++stacks;
    }
}

int64_t Units(const InventorySystem* stock) {
    int64_t units = 0;
    if (stock)
        for (const auto& stack : stock->inventory) units += stack ? stack->quantity : 0;
    return units;
}

} // namespace

bool Autoplay::BatchFits(const BakedItem& item) const {
    GameObject* shelves = Find(kShelves);
    if (!shelves) return false;
    int places = 0, empty = 0, stacks = 0;
    CountSlots(*shelves, item.slotType, places, empty);
    CountStacks(Inventory::Bakery(), item.slotType, stacks);
    CountStacks(Inventory::Snacks(), item.slotType, stacks);
    // The stock tops up the item's stacks that have room before it starts a new one;
    // a batch that fits into one of them needs no place of its own.
    const int32_t limit = item.stackLimit;
    int32_t rest = item.makesQuantity;
    if (const InventorySystem* bakery = Inventory::Bakery(); bakery && limit > 0 && rest < limit)
        for (const auto& stack : bakery->inventory) {
            if (!stack || !stack->item || stack->item->hashName != item.hashName) continue;
            if (stack->quantity + rest <= limit) return true;
            if (stack->quantity < limit) rest -= limit - stack->quantity;
        }
    const int newStacks = limit > 0 ? int((rest + limit - 1) / limit) : 1;
    // A stack sold out a moment ago still stands in its place until its tray is cleared.
    return std::min(places - stacks, empty) >= newStacks;
}

bool Autoplay::PageShelvesTo(GameObject& object) {
    const float x = object.rect.WorldRect().Center().x;
    if (x < 0) return Tap("Main/Bakery/Shelves/Left");
    if (x > kLayoutWidth) return Tap("Main/Bakery/Shelves/Right");
    return false;
}

bool Autoplay::FloorIdle() const {
    return attached_ && OnScreen("Main/Bakery") && !OnScreen("Main/Bakery/Counter/ReceiptHolder/Receipt") &&
           !OnScreen("Main/PopupManager/Panel");
}

bool Autoplay::CollectTips() {
    GameObject* jar = Find(kTipJar);
    if (!jar || !FloorIdle()) return false;
    if (tipAsked_) {
        // The first tap put the total up with its prompt; the second one takes it.
        tipAsked_ = false;
        GameObject* prompt = Named(*jar, "ChangedBy");
        return prompt && TextAt(prompt->Path()) == "Collect?" && Tap(jar);
    }
    // The jar shows money inside once it holds any.
    const GameObject* money = Named(*jar, "Money");
    const double now = game_.GetEngine().Clock().time;
    if (now < nextTipLook_ || !money || !money->ActiveInHierarchy()) return false;
    nextTipLook_ = now + kTipLookEvery;
    tipAsked_ = true;
    return Tap(jar);
}

bool Autoplay::PickLemons() {
    GameObject* tree = Find(kTree);
    const TreeLemon* lemons = tree ? tree->GetComponent<TreeLemon>() : nullptr;
    const Image* picture = tree ? tree->GetComponent<Image>() : nullptr;
    if (!lemons || !picture) return false;
    const bool bearing = picture->sprite == lemons->treeLemons;
    // The tree that was picked shows its bare branches again.
    if (lemonsTapped_ && !bearing) ++summary_.lemonHarvests;
    lemonsTapped_ = false;
    const double now = game_.GetEngine().Clock().time;
    if (!bearing || now < nextLemonLook_ || !FloorIdle()) return false;
    nextLemonLook_ = now + kLemonRetry;
    lemonsTapped_ = true;
    return Tap(tree);
}

bool Autoplay::RestockSnacks() {
    const double now = game_.GetEngine().Clock().time;
    GameObject* shelves = Find(kShelves);
    if (!shelves || now < nextRestockLook_ || !FloorIdle() || attached_->playerMoney.TotalCents() < kSnackReserveCents)
        return false;
    // The + of an empty snack slot, paging the shelves to it.
    std::vector<GameObject*> buttons;
    CollectNamed(*shelves, "Button", buttons);
    for (GameObject* button : buttons) {
        const GameObject* holder = button->Parent();
        if (!holder || holder->name.rfind("Restock", 0) != 0) continue;
        const bool paging = ++restockPages_ <= kMostPages;
        if (paging && PageShelvesTo(*button)) return true;
        restockPages_ = 0;
        nextRestockLook_ = now + kRestockLookEvery;
        snackLooked_ = false;
        // Paged that far without reaching it: the shelves are left alone for a while.
        return paging && Tap(button);
    }
    nextRestockLook_ = now + kRestockLookEvery;
    return false;
}

bool Autoplay::ChooseSnack() {
    const std::string panel = kChooser, card = panel + "/Selected";
    if (!OnScreen(panel)) {
        snackLooked_ = false;
        return false;
    }
    // Offered and answered: the chooser closes itself after a purchase.
    if (snackLooked_) return Tap(panel + "/Close");
    // A snack of a later level: step back towards those already unlocked.
    if (OnScreen(card + "/Unlock")) return Tap(panel + (OnScreen(panel + "/LeftArrow") ? "/LeftArrow" : "/Close"));
    const int64_t price = CentsIn(TextAt(card + "/Available"));
    const int64_t cash = attached_ ? attached_->playerMoney.TotalCents() : 0;
    if (!OnScreen(card + "/Available") || price < 0 || price + kSnackReserveCents > cash) {
        nextRestockLook_ = game_.GetEngine().Clock().time + kRestockLookEvery;
        return Tap(panel + "/Close");
    }
    snackLooked_ = true;
    return Tap(card);
}

void Autoplay::CountSnacks() {
    const int64_t units = Units(Inventory::Snacks());
    // Only a purchase brings snacks in; a cancelled receipt puts some back, unasked.
    if (snackUnits_ >= 0 && units > snackUnits_ && snackAsked_) {
        ++summary_.snackPacksBought;
        snackAsked_ = false;
    }
    snackUnits_ = units;
}

} // namespace bakery
