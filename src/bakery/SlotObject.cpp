/*
 * Shows one inventory stack on a shelf as a group of pieces with a label. Init binds the stack,
 * and from then on each update compares the stack's quantity with the last one drawn, so sales
 * show up without any notification. When the stack runs out the object drops its reference, fades
 * and destroys itself after a delay, which tells the manager that the slot is free. The label is
 * shared by customer requests, the item name and the count, and SetQuantityText decides between
 * them.
 */
#include "bakery/SlotObject.h"

#include <algorithm>

#include "bakery/SlotManager.h"
#include "catalog/InventoryItem.h"
#include "catalog/Item.h"
#include "core/GameController.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {

// 0 gives an empty text, which the rest of the class reads as no request. 3 gives "Three of these"
// and 7 gives "x7 of these", both with the quotation marks included.
std::string SlotObject::RequestText(int32_t quantity) {
    static constexpr const char* kWords[] = {"One", "Two", "Three", "Four", "Five"};
    if (quantity == 0) return "";
    const std::string count = quantity >= 1 && quantity <= 5 ? kWords[quantity - 1] : "x" + std::to_string(quantity);
    return "\"" + count + " of these\"";
}

void SlotObject::SetManager(SlotManager* manager) { manager_ = Ref<SlotManager>(manager); }

void SlotObject::Start() {
    // A request may already have arrived between Init and the first frame.
    if (customerInterest.empty())
        if (GameObject* arrow = objSelectArrow.Get()) arrow->SetActive(false);
}

void SlotObject::OnEnable() {
    // Hiding the shelves ends the pending removal; an object left without its stack
    // would hold its slot for good, so it goes now.
    if (vanishing_ && !vanish_.Pending()) GetGameObject()->Destroy();
}

void SlotObject::Init(std::shared_ptr<InventoryItem> ii) {
    if (Label* label = quantityText.Get()) label->SetText("");
    showItemLabel = false;
    inventoryItem = std::move(ii);
    // UpdateDisplay returns early when the quantity is unchanged; starting from 0 makes the call
    // below draw a stack that has stock.
    quantity = 0;
    customerInterest = "";
    // Hidden before the object is first drawn; a request marks it again.
    if (GameObject* arrow = objSelectArrow.Get()) arrow->SetActive(false);
    // Every template is shared by many items: its pieces take the item's own picture.
    if (inventoryItem && inventoryItem->item)
        for (const auto& piece : displayObjects)
            if (GameObject* o = piece.Get())
                if (Image* image = o->GetComponent<Image>()) image->sprite = inventoryItem->item->icon;
    UpdateDisplay();
}

void SlotObject::Update(float dt) {
    if (!inventoryItem) {
        // The stack is gone by now, so the fade runs on its own clock: 0.5 seconds into a 2 second
        // vanish the alpha is 0.75.
        if (vanishing_ && vanishSeconds_ > 0)
            if (CanvasGroup* group = fadeGroup.Get()) {
                vanishElapsed_ += dt;
                group->SetAlpha(std::max(0.0f, 1.0f - vanishElapsed_ / vanishSeconds_));
            }
        return;
    }
    if (showItemLabel) {
        timer += dt;
        if (timer > ITEM_LABEL_SECONDS) {
            timer = 0;
            showItemLabel = false;
            SetQuantityText();
        }
    }
    UpdateDisplay();
}

void SlotObject::OnDestroy() {
    if (SlotManager* manager = manager_.Get()) manager->SlotVacated();
}

// Can end in Vanish, which clears inventoryItem, so callers must not rely on the stack afterwards.
void SlotObject::UpdateDisplay() {
    if (!inventoryItem || inventoryItem->quantity == quantity) return;
    quantity = inventoryItem->quantity;
    SetQuantityText();
    int shown = GetNumberOfShown();
    // Growth shows all pieces and then hides the surplus. With six pieces, going from 2 to 3 shows
    // six and hides three; a quantity of 10 simply leaves all six visible.
    if (quantity > shown) {
        ShowAll();
        shown = GetNumberOfShown();
    }
    if (quantity >= 1 && shown > quantity) {
        for (int hide = shown - quantity; hide > 0; --hide) {
            GameObject* piece = FindVisibleDisplayObject();
            if (!piece) break;
            piece->SetActive(false);
        }
    }
    if (shown == 0 || quantity <= 0) Vanish();
}

// The slot stays occupied until the delayed Destroy, so nothing new is placed there during the
// fade. The handle kept in vanish_ lets OnEnable notice a removal that was dropped.
void SlotObject::Vanish() {
    HideAll();
    inventoryItem.reset();
    vanishing_ = true;
    vanishElapsed_ = 0;
    vanishSeconds_ = displayObjects.size() >= 2 ? VANISH_SECONDS : VANISH_SECONDS_SINGLE;
    vanish_ = Invoke(vanishSeconds_, [this] { GetGameObject()->Destroy(); });
}

// A null line withdraws the request: the arrow goes and the label falls back to the name or count.
void SlotObject::SubmitRequestNotification(const InventoryItem* ii) {
    if (GameObject* arrow = objSelectArrow.Get()) arrow->SetActive(ii != nullptr);
    customerInterest = ii ? RequestText(ii->quantity) : "";
    SetQuantityText();
}

// A request outranks the item name, and the name outranks the count. A count below 2 is left
// blank, so 1 shows nothing and 5 shows "x5".
void SlotObject::SetQuantityText() {
    Label* label = quantityText.Get();
    if (!label) return;
    if (!customerInterest.empty()) label->SetText(customerInterest);
    else if (showItemLabel && inventoryItem && inventoryItem->item) label->SetText(inventoryItem->item->itemName);
    else if (quantity < 2) label->SetText("");
    else label->SetText("x" + std::to_string(quantity));
}

int SlotObject::GetNumberOfShown() const {
    return int(std::count_if(displayObjects.begin(), displayObjects.end(), [](const Ref<GameObject>& piece) {
        const GameObject* o = piece.Get();
        return o && o->ActiveSelf();
    }));
}

void SlotObject::ShowAll() {
    for (const auto& piece : displayObjects)
        if (GameObject* o = piece.Get()) o->SetActive(true);
}

void SlotObject::HideAll() {
    for (const auto& piece : displayObjects)
        if (GameObject* o = piece.Get()) o->SetActive(false);
}

// Picks at random so that pieces vanish in no fixed order. The tries are limited, so null can come
// back although a piece is still visible; UpdateDisplay then stops hiding.
GameObject* SlotObject::FindVisibleDisplayObject() const {
    if (!displayObjects.empty())
        for (int i = 0; i < FIND_VISIBLE_TRIES; ++i) {
            GameObject* o = displayObjects[size_t(Random::Current().Range(0, int(displayObjects.size())))].Get();
            if (o && o->ActiveSelf()) return o;
        }
    Log::Warning("Unable to find display object to hide!");
    return nullptr;
}

void SlotObject::ButtonPress() {
    if (!inventoryItem) {
        Log::Error("SlotObject: InventoryItem is null.");
        return;
    }
    GameController* game = GameController::SharedInstance();
    if (!game) return;
    // Held: the tap may sell the last of the stack and empty our reference.
    const std::shared_ptr<InventoryItem> stack = inventoryItem;
    // The name is toggled only when the controller returns true. SetQuantityText copes with a
    // stack that the tap has emptied, and a pending request still covers the name.
    if (game->BakeryItemSelected(stack)) {
        showItemLabel = !showItemLabel;
        SetQuantityText();
    }
}

} // namespace bakery
