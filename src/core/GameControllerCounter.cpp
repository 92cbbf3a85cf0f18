/*
 * Runs the sales counter, from a customer's arrival to the goods rung up. StepCustomers counts
 * down to an arrival check and either generates a customer in a free place of the queue or marks
 * the place pending while the queue is off screen. ServeCustomer remembers who is being served and
 * fills the order popup, and AcceptCustomerOrder hands that same customer to the receipt, which
 * ReceiptTakes then asks about tapped stacks. The register and showcase methods only change what
 * is displayed.
 */
#include <cstdio>
#include <vector>

#include "bakery/Customer.h"
#include "bakery/GuideIndicator.h"
#include "bakery/OrderLines.h"
#include "bakery/OrderPopup.h"
#include "bakery/OrderReceipt.h"
#include "catalog/BakedItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/TextFormat.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/SoundManager.h"

// The sales counter: serving a customer, the register's display and the showcase,
// and the customers' arrivals in the frame step.
namespace bakery {
namespace {

constexpr float FIRST_STEP_CHECK_EVERY = 1.0f;
constexpr float FIRST_CUSTOMER_CHECK_EVERY = 0.5f;

template <typename T>
T* On(const Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o ? o->GetComponent<T>() : nullptr;
}

// How many customers (counted at the arrival check) the stock supports.
int32_t MostCustomersFor(size_t stacks) {
    // Counts inventory entries, not units: one stack of fifty items still gives 0. The thresholds
    // must stay in descending order, since the first match wins.
    if (stacks >= 12) return 4;
    if (stacks >= 8) return 3;
    if (stacks >= 4) return 2;
    if (stacks >= 2) return 1;
    return 0;
}

} // namespace

void GameController::ServeCustomer(Customer* customer) {
    servingCustomer = Ref<Customer>(customer);
    Log::Info("Serving Customer '" + (customer ? customer->customerName : std::string()) + "'");
    if (OrderPopup* popup = On<OrderPopup>(orderPopup)) popup->NewOrder(customer);
    ClearCashRegisterDisplay();
}

Customer* GameController::getCurrentlyServingCustomer() const { return servingCustomer.Get(); }

// Works on the customer ServeCustomer stored, so it does nothing before one is set. Only the first
// snack line of the order goes to the showcase; an order without snacks leaves the showcase as it
// was.
void GameController::AcceptCustomerOrder() {
    Customer* customer = servingCustomer.Get();
    if (!customer) return;
    if (OrderReceipt* receipt = On<OrderReceipt>(orderReceipt)) receipt->NewOrder(customer);
    for (const auto& line : customer->order) {
        if (!line || !OrderLines::IsSnack(*line)) continue;
        DisplayItemShowcase(*line);
        break;
    }
}

bool GameController::ReceiptTakes(const std::shared_ptr<InventoryItem>& ii) {
    OrderReceipt* receipt = On<OrderReceipt>(orderReceipt);
    return receipt && receipt->BakeryItemSelected(ii);
}

// Shows the value of the whole stack: a unit price of 2.5 and a quantity of 4 give 10 before
// formatting. Baked goods use their marked-up price, other items their base price.
void GameController::SetCashRegisterDisplay(const InventoryItem& ii) {
    if (!ii.item) return;
    const auto* baked = dynamic_cast<const BakedItem*>(ii.item);
    const Money unit = baked ? baked->getPriceWithMarkup(true) : ii.item->basePrice;
    SetCashRegisterDisplay(FormatF2(unit.getMoneyValue() * float(ii.quantity)));
}

void GameController::SetCashRegisterDisplay(const std::string& text) {
    if (Label* label = cashRegisterText.Get()) label->SetText(text);
}

void GameController::ClearCashRegisterDisplay() { SetCashRegisterDisplay("0.00"); }

void GameController::DisplayItemShowcase(const InventoryItem& ii) {
    Image* picture = itemShowcaseIcon.Get();
    if (!picture || !ii.item) return;
    picture->sprite = ii.item->icon;
    if (GameObject* showcase = picture->GetGameObject()->Parent()) showcase->SetActive(true);
}

// An empty bakery returns before the timer is touched, so the countdown stands still until there
// is stock and then goes on from where it was.
void GameController::StepCustomers(float dt) {
    const InventorySystem* stock = Inventory::Bakery();
    if (!stock || stock->inventory.empty()) return;
    static const GuideIndicator::Step moveToBakery("movetobakery"), firstCustomers("customers");
    // Rewriting the timer on each frame holds arrivals back until the first guide step is
    // complete. After that, an empty queue only caps a longer wait at half a second, and the cap
    // leaves shorter values alone so that the countdown can reach zero.
    if (!moveToBakery.Complete()) customerFrequencyTimer = FIRST_STEP_CHECK_EVERY;
    else if (!firstCustomers.Complete() && customersInQueue <= 0 && customerFrequencyTimer > FIRST_CUSTOMER_CHECK_EVERY)
        customerFrequencyTimer = FIRST_CUSTOMER_CHECK_EVERY;
    // The local copy is needed because the field is refilled below, while the test for a forced
    // check still has to see how far the countdown ran past zero.
    const float t = customerFrequencyTimer - dt;
    customerFrequencyTimer = t;
    if (t > 0) return;
    customerFrequencyTimer = rushHour ? CUSTOMER_FREQUENCY_BASETIME_RUSHHOUR : CUSTOMER_FREQUENCY_BASETIME;

    GameObject* queue = customerQueue.Get();
    if (!queue) return;
    const bool queueOnScreen = queue->ActiveInHierarchy();
    std::vector<Customer*> places;
    for (const auto& child : queue->Children())
        if (Customer* c = child->GetComponent<Customer>()) places.push_back(c);
    int32_t active = 0;
    int32_t pending = 0;
    for (Customer* c : places) {
        // Read before Generate runs, so a change Generate makes to this place is not counted until
        // the next check.
        if (c->GetGameObject()->ActiveSelf()) ++active;
        if (!c->isPending) continue;
        ++pending;
        if (queueOnScreen) c->Generate();
    }
    customersInQueue = active + pending;

    // A check that a long frame (or BakeryOnEnable) forced brings no new customer.
    if (!(t > -1)) return;
    // Only a draw of 0 lets a customer in, and the range widens with each active customer, so
    // arrivals grow rarer as the queue fills. Pending customers do not widen it.
    if (Random::Current().Range(0, active + 2) != 0) return;
    // The count excludes the customer about to arrive, and equality passes: with two stacks the
    // limit is 1, so one customer already queuing still allows a second, but two do not.
    if (customersInQueue > MostCustomersFor(stock->inventory.size())) return;
    Customer* free = nullptr;
    for (Customer* c : places)
        if (!free && !c->orderActive && !c->isPending && !c->GetGameObject()->ActiveSelf()) free = c;
    if (!free) return;
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("customer");
    if (queueOnScreen) {
        free->Generate();
    } else {
        // Nobody is generated while the queue is hidden; a later check that finds it on screen
        // does that for the places still pending.
        Log::Info("Customer Pending.");
        CheckCustomersUI();
        free->isPending = true;
    }
    // Keeps the count right until the next check recounts it, which also ends the half-second cap
    // for an empty queue.
    ++customersInQueue;
}

} // namespace bakery
