/*
 * Runs one customer's receipt from opening to payment or cancellation. NewOrder resets the state
 * and calls UpdateOrder, which first takes snacks off the shelf and then draws the lines; each
 * baked item tapped goes through BakeryItemSelected and back to UpdateOrder. The Collected flags,
 * one per place on the receipt, say which lines have left the stock, and payment, statistics and
 * the saved entry are all worked out from them. Once every line is taken or out of stock,
 * OrderReady lets CompleteOrder run, and OrderFinalized then bars further taking, paying or
 * cancelling.
 */
#include "bakery/OrderReceipt.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "bakery/BUTTON_CompleteOrder.h"
#include "bakery/CounterPanels.h"
#include "bakery/Customer.h"
#include "bakery/GuideIndicator.h"
#include "bakery/OrderCompletePopup.h"
#include "bakery/OrderLines.h"
#include "bakery/OpenReceiptSave.h"
#include "bakery/ReceiptIcon.h"
#include "bakery/SlotManager.h"
#include "catalog/BakedItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "catalog/SnackItem.h"
#include "core/GameController.h"
#include "core/PopupRequest.h"
#include "core/TextFormat.h"
#include "core/GamePrefs.h"
#include "core/Statistics.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShowHide.h"
#include "ui/ScrollHelpers.h"
#include "ui/SoundManager.h"

namespace bakery {
namespace {

// The share of the remaining distance covered per second, before FollowShelfHome scales it by the
// frame time.
constexpr float SHELF_RETURN_RATE = 5.0f;

// The unsigned char parameter matters: std::toupper is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The receipt's narrow column takes the short name; an item without one shows its name.
std::string ShortName(const Item& item) {
    std::string name;
    if (const auto* baked = dynamic_cast<const BakedItem*>(&item)) name = baked->itemNameShort;
    if (const auto* snack = dynamic_cast<const SnackItem*>(&item)) name = snack->itemNameShort;
    return name.empty() ? item.itemName : name;
}

} // namespace

// Pads to eight digits, so 42 becomes 00000042. A longer number is printed in full, and 16
// characters hold any int32_t with its sign and terminator.
std::string OrderReceipt::OrderNumberText(int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", number);
    return text;
}

void OrderReceipt::Awake() { ShowCompleteButton(false); }

void OrderReceipt::ShowCompleteButton(bool shown) {
    if (GameObject* button = objCompleteOrder.Get()) button->SetActive(shown);
}

// Everything is reset before UpdateOrder, because that call may already take snacks, count them
// and set OrderReady. The receipt is made visible last, when it is filled in.
void OrderReceipt::NewOrder(Customer* customer) {
    if (!customer || customer->customerName.empty()) {
        Log::Warning("Cannot open receipt as customer has left (or has no name)");
        return;
    }
    numberOfItemsCollected = 0;
    // Only ConfirmCompleteOrder stores the number, so a cancelled receipt passes its number on to
    // the next order.
    orderNumber = GamePrefs().GetInt(ORDER_NUMBER_KEY, 0) + 1;
    currentCustomer = Ref<Customer>(customer);
    OrderReady = false;
    OrderFinalized = false;
    for (bool* taken : Collected()) *taken = false;
    ShowCompleteButton(false);
    UpdateOrder();
    GetGameObject()->SetActive(true);
}

// A snack is taken off its shelf as soon as the receipt shows it. The line stays the
// customer's own: the inventory is handed a copy, so its removal cannot rewrite it.
bool OrderReceipt::TakeSnack(InventoryItem& line) {
    InventorySystem* snacks = Inventory::Snacks();
    if (!snacks) return false;
    auto copy = std::make_shared<InventoryItem>(line.item, line.quantity);
    return snacks->Remove(copy, false, 0);
}

namespace {

// A line the receipt lists: a baked item whose recipe is unlocked, or a snack.
bool Listed(const InventoryItem& line) {
    const auto* baked = dynamic_cast<const BakedItem*>(line.item);
    return baked ? baked->isRecipeUnlocked() : dynamic_cast<const SnackItem*>(line.item) != nullptr;
}

} // namespace

// Taking comes before drawing, so that the drawing shows snacks just taken as collected and leaves
// only the missing ones crossed out.
void OrderReceipt::UpdateOrder() {
    TakeSnacks();
    DrawReceipt();
}

void OrderReceipt::TakeSnacks() {
    Customer* customer = currentCustomer.Get();
    InventorySystem* snacks = Inventory::Snacks();
    if (!customer || !snacks) return;
    size_t position = 0;
    for (const auto& line : customer->order) {
        if (!line || !line->item) continue;
        // Positions tie a line to its flag, so every loop here must count alike: a line without an
        // item gets no position, while one the receipt does not list still uses one up. The step
        // comes before the filters for that reason. A null flag means the line has no place on the
        // receipt.
        bool* taken = CollectedAt(position++);
        if (!Listed(*line) || !OrderLines::IsSnack(*line) || (taken && *taken)) continue;
        // A taken line keeps what was taken: only a line still to take is cut down to
        // the last one on the shelf.
        bool available = snacks->Has(*line, false);
        if (!available && snacks->Has(*line, true)) {
            // Written into the customer's own line, so the price, the save and the sales record
            // all go by the reduced quantity.
            line->quantity = 1;
            available = true;
        }
        if (!available || !taken) continue;
        *taken = TakeSnack(*line);
        if (*taken) {
            ++numberOfItemsCollected;
            // In the save with the stock it left, in this frame.
            SaveTaken();
        }
    }
}

// Rebuilds the whole receipt from the order, the flags and the stock, so it can be called again
// after any change. It takes nothing itself, but sets OrderReady when no line is left to wait for.
void OrderReceipt::DrawReceipt() {
    Customer* customer = currentCustomer.Get();
    SetText(customerInfoText,
            "ORDER #" + OrderNumberText(orderNumber) + "\nCUSTOMER: " + (customer ? customer->customerName : ""));
    for (Ref<ReceiptIcon>* icon : Icons())
        if (ReceiptIcon* i = icon->Get()) i->GetGameObject()->SetActive(false);
    moneyTotal = Money(0, 0);
    std::string lines, prices;
    int32_t skipped = 0;
    // Starts as true so that a line the receipt leaves out does not hold up the order.
    std::array<bool, SHOWN_LINES> resolved{true, true, true, true};
    size_t count = 0;
    const InventorySystem* bakery = Inventory::Bakery();
    const InventorySystem* snacks = Inventory::Snacks();

    // The conditional yields a copy of the list, but its shared pointers still lead to the
    // customer's own lines.
    for (const auto& line : customer ? customer->order : std::vector<std::shared_ptr<InventoryItem>>{}) {
        if (!line || !line->item) {
            Log::Warning("InventoryItem is null!");
            continue;
        }
        const size_t position = count++;
        if (!Listed(*line)) {
            ++skipped;
            continue;
        }
        const bool* taken = CollectedAt(position);
        const bool isTaken = taken && *taken;
        // A snack line still to take with a place on the receipt was tried in TakeSnacks
        // and is not on the shelf; the others are as the stock has them.
        bool available = false;
        if (!OrderLines::IsSnack(*line)) available = bakery && bakery->Has(*line, false);
        else if (taken == nullptr) available = snacks && snacks->Has(*line, false);
        lines += std::to_string(line->quantity) + "x " + Upper(ShortName(*line->item)) + "\n";
        if (taken != nullptr) {
            // The picture stands beside its line: the lines left off close up above it.
            if (ReceiptIcon* icon = Icons()[position - size_t(skipped)]->Get()) {
                icon->GetGameObject()->SetActive(true);
                icon->SetIcon(line->item->icon, isTaken, !isTaken && !available);
            }
            if (SlotManager* shelves = SlotManager::SharedInstance())
                shelves->NewOrder(line.get(), isTaken || !available);
            // A line still in stock is unresolved until it is taken; one that is out of stock
            // holds nothing up.
            resolved[position] = !available;
        }
        const Money lineTotal = OrderLines::LinePrice(*line);
        // An out-of-stock line keeps its price in the column but stays out of the total: bread at
        // 4.00 in stock and a missing cola at 1.50 total 4.00.
        if (available || isTaken) moneyTotal.addMoney(lineTotal);
        prices += lineTotal.getMoneyString(true) + "\n";
    }
    SetText(orderText, lines);
    SetText(pricesText, prices);
    SetReceiptSize(static_cast<int32_t>(count) - skipped);
    SetText(totalPriceText, moneyTotal.getMoneyString(true));

    bool ready = count >= 1 && count <= SHOWN_LINES;
    // A taken loaf counts as done even when more of the same are in stock, which is why the flag
    // is asked as well as the resolved entry.
    for (size_t p = 0; ready && p < count; ++p) ready = resolved[p] || *Collected()[p];
    if (!ready) return;
    OrderReady = true;
    ShowCompleteButton(true);
    if (GameController* game = GameController::SharedInstance())
        game->SetCashRegisterDisplay(FormatF2(moneyTotal.getMoneyValue()));
}

void OrderReceipt::SetReceiptSize(int32_t numberOfOrders) {
    static constexpr float heights[] = {HEIGHT_1_ITEM, HEIGHT_2_ITEMS, HEIGHT_3_ITEMS, HEIGHT_4_ITEMS};
    // Guards the table index below; with no listed line or too many, the receipt keeps the height
    // it had.
    if (numberOfOrders < 1 || numberOfOrders > int32_t(SHOWN_LINES)) {
        Log::Warning("Order larger than max? (" + std::to_string(numberOfOrders) + ")");
        return;
    }
    GetGameObject()->rect.SetSizeDelta({GetGameObject()->rect.SizeDelta().x, heights[numberOfOrders - 1]});
}

// Fills the first untaken line that asks for the tapped item, matched by hash name, and only if
// the stock has its full quantity. When an order asks for the same bread on two lines, each tap
// fills one of them. False means that nothing was taken and no flag or count has changed.
bool OrderReceipt::BakeryItemSelected(const std::shared_ptr<InventoryItem>& inventoryItem) {
    Customer* customer = currentCustomer.Get();
    InventorySystem* bakery = Inventory::Bakery();
    // A finished order takes nothing more: it has been paid for.
    if (!customer || !bakery || OrderFinalized || !inventoryItem || !inventoryItem->item) return false;
    size_t position = 0;
    InventoryItem* line = nullptr;
    bool* taken = nullptr;
    for (const auto& candidate : customer->order) {
        if (!candidate || !candidate->item) continue;
        bool* flag = CollectedAt(position++);
        if (!flag || *flag || candidate->item->hashName != inventoryItem->item->hashName) continue;
        if (!bakery->Has(*candidate, false)) continue;
        line = candidate.get();
        taken = flag;
        break;
    }
    if (!line) return false;

    // The tapped stack may have run out and left the stock since it was drawn; then the
    // line comes from the item's other stacks.
    const bool stocked = std::find(bakery->inventory.begin(), bakery->inventory.end(), inventoryItem) !=
                         bakery->inventory.end();
    // The first form takes from the tapped stack itself; the second hands over a fresh copy, so
    // the removal cannot alter the customer's line.
    const bool removed = stocked
                             ? bakery->Remove(inventoryItem, true, line->quantity)
                             : bakery->Remove(std::make_shared<InventoryItem>(line->item, line->quantity), false, 0);
    if (!removed) return false;
    *taken = true;
    ++numberOfItemsCollected;
    SaveTaken();
    if (GameController* game = GameController::SharedInstance()) game->SetCashRegisterDisplay(*line);
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("buy");
    // Comes last: if this was the final open line, the total replaces the single item on the cash
    // register.
    UpdateOrder();
    return true;
}

void OrderReceipt::CompleteOrder() {
    // The same test as in ConfirmCompleteOrder, made here too so that the shelves are not cleared
    // for an order that would then be refused.
    if (!OrderReady || OrderFinalized) return;
    if (SlotManager* shelves = SlotManager::SharedInstance()) shelves->ClearOrder();
    ConfirmCompleteOrder();
}

void OrderReceipt::ConfirmCompleteOrder() {
    if (!OrderReady || OrderFinalized) return;
    // Set before any payment, so a second call stops at the test above and cannot pay twice.
    OrderFinalized = true;
    GamePrefs().SetInt(ORDER_NUMBER_KEY, orderNumber);
    // Sold now: the goods leave the receipt's entry as the payment enters the save.
    OpenReceiptSave::Write({});
    // The customer pays for what left the stock, whatever came back into stock since
    // the last redraw.
    moneyTotal = TakenTotal();
    GameController* game = GameController::SharedInstance();
    if (game) {
        game->DisplayMoneyIncrease(moneyTotal);
        game->DelayGiveMoney(moneyTotal);
    }
    Customer* customer = currentCustomer.Get();
    Money tip(0, 0);
    // No sale, no tip: a customer who leaves with nothing pays none, even if one was set.
    if (customer && customer->tip.getMoneyValue() > 0 && moneyTotal.getMoneyValue() > 0) tip = customer->tip;
    // Runs before FinishOrder, while the customer's order is still there to be read; the popup
    // also gets its name and tip before that call.
    RecordSale(tip);
    CloseOrder();
    if (OrderCompletePopup* popup = orderCompletePopup.Get()) popup->NewOrder(customer, tip, numberOfItemsCollected);
    if (customer) customer->FinishOrder();
    GuideIndicator* guide = guideFirstCustomer.Get();
    if (guide && !guide->active && !GuideIndicator::isComplete(guide->hashName)) {
        guide->active = true;
        if (game) game->DelayUpdateGuide(2);
    }
}

// The one place that decides which lines count as sold: it visits those whose flag is set, with
// their price. The save, the total and the statistics all use it and so agree with each other.
void OrderReceipt::ForEachTaken(const std::function<void(const InventoryItem&, const Money&)>& visit) {
    const Customer* customer = currentCustomer.Get();
    if (!customer) return;
    size_t position = 0;
    for (const auto& line : customer->order) {
        if (!line || !line->item) continue;
        const bool* taken = CollectedAt(position++);
        if (!taken || !*taken) continue;
        visit(*line, OrderLines::LinePrice(*line));
    }
}

// Rewrites the whole entry from the flags, so it must be called after they change. With nothing
// taken, the empty list removes the entry.
void OrderReceipt::SaveTaken() {
    std::vector<OpenReceiptSave::TakenLine> taken;
    ForEachTaken([&taken](const InventoryItem& line, const Money&) {
        taken.push_back({line.item->hashName, line.quantity, OrderLines::IsSnack(line)});
    });
    OpenReceiptSave::Write(taken);
}

Money OrderReceipt::TakenTotal() {
    Money total(0, 0);
    ForEachTaken([&total](const InventoryItem&, const Money& paid) { total.addMoney(paid); });
    return total;
}

void OrderReceipt::RecordSale(const Money& tip) {
    ForEachTaken([](const InventoryItem& line, const Money& paid) {
        Statistics::RecordSale(line.item->hashName, line.quantity, paid);
    });
    Statistics::RecordTip(tip);
    Statistics::RecordCustomerServed();
}

void OrderReceipt::CloseOrder() {
    if (GameObject* button = objCompleteOrder.Get())
        if (auto* complete = button->GetComponent<BUTTON_CompleteOrder>()) complete->DelayClose();
    // Without an Animator there is no exit to play, so the receipt is hidden at once.
    if (Animator* animator = GetGameObject()->GetComponent<Animator>()) animator->SetTrigger("Exit");
    else HideReceipt();
}

void OrderReceipt::CancelOrder() {
    if (OrderFinalized) return;
    // The question may be answered after the receipt is gone, so the callback holds a Ref and
    // checks it instead of keeping a bare pointer.
    Ref<OrderReceipt> self(this);
    PopupConfirm("Cancel Transaction?",
                 "\nThis will minimize this order and return items back to you.\n\nAre you sure?", [self] {
                     if (OrderReceipt* receipt = self.Get()) receipt->ConfirmCancelOrder();
                 });
}

// Puts the taken lines back into their stocks one by one. A line that is accepted loses its flag;
// one without room keeps it, and the receipt then stays open. Only the remaining flags are saved,
// so goods already back on the shelf are not returned again at the next load.
void OrderReceipt::ConfirmCancelOrder() {
    // The receipt of a completed order is on its way out; its goods are sold.
    if (OrderFinalized) return;
    Customer* customer = currentCustomer.Get();
    bool allBack = true;
    size_t position = 0;
    for (const auto& line : customer ? customer->order : std::vector<std::shared_ptr<InventoryItem>>{}) {
        if (!line || !line->item) continue;
        bool* taken = CollectedAt(position++);
        if (!taken || !*taken) continue;
        InventorySystem* stock = OrderLines::StockOf(line.get());
        if (!stock) {
            Log::Warning("Unidentified Item!");
            continue;
        }
        if (stock->Add(line->item, line->quantity, true)) {
            *taken = false;
            --numberOfItemsCollected;
        } else {
            allBack = false;
        }
    }
    SaveTaken();
    if (!allBack) {
        Log::Warning("The receipt stays open: the stock has no room for what it would give back");
        UpdateOrder();
        return;
    }
    if (SlotManager* shelves = SlotManager::SharedInstance()) shelves->ClearOrder();
    // Also quiets Update while the exit animation plays; otherwise a count of zero would complete
    // the cancelled order.
    OrderReady = false;
    OrderFinalized = false;
    ShowCompleteButton(false);
    if (Animator* animator = GetGameObject()->GetComponent<Animator>()) animator->SetTrigger("Exit");
    else HideReceipt();
}

void OrderReceipt::PlayPrinting() {
    if (AudioSourceComponent* audio = audioPrinting.Get()) audio->Play();
}

void OrderReceipt::HideReceipt() { GetGameObject()->SetActive(false); }

void OrderReceipt::Update(float dt) {
    CounterPanels::HideQueueWhileShown(customerOrders, *GetGameObject());
    if (!OrderReady || OrderFinalized) return;
    FollowShelfHome(dt);
    // Ready with nothing collected means that no line could be served, such as an order for one
    // rye loaf with none in stock. The order then completes itself, and the closing popup, given a
    // count of 0, shows a complaint.
    if (numberOfItemsCollected <= 0) {
        Log::Warning("You don't have what the customer wants");
        CompleteOrder();
    }
}

void OrderReceipt::FollowShelfHome(float dt) {
    ScrollDefault* scroll = scrollDefault.Get();
    ScrollRect* view = scroll ? scroll->scrollRect.Get() : nullptr;
    GameObject* content = view ? view->content.Get() : nullptr;
    if (!content) return;
    // At 0.02 seconds per frame the content moves 0.1 of the remaining way, so it slows as it
    // nears home. From 0.2 seconds up the clamp gives 1: it lands exactly and cannot overshoot.
    const float t = std::clamp(SHELF_RETURN_RATE * dt, 0.0f, 1.0f);
    const Vec2 at = content->rect.AnchoredPosition();
    content->rect.SetAnchoredPosition(at + (scroll->savedOffset - at) * t);
}

} // namespace bakery
