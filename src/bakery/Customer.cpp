/*
 * Runs one customer's visit from arrival to exit. Generate picks a name, has BuildOrder put
 * together a possible wish, shelf items and perhaps a snack, and then works out the tip, so the
 * order must be filled first. Update counts patience periods, first cutting the tip and, once that
 * is gone, cancelling the order. CancelOrder and FinishOrder both end in Leave, which frees the
 * place for reuse. An empty customerName marks an idle place, and orderActive gates both Update
 * and taps.
 */
#include "bakery/Customer.h"

#include "bakery/GuideIndicator.h"
#include "bakery/NameGenerator.h"
#include "bakery/OrderLines.h"
#include "bakery/SlotManager.h"
#include "core/Statistics.h"
#include "catalog/BakedItem.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "catalog/SnackItem.h"
#include "core/GameController.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShowHide.h"
#include "ui/SoundManager.h"

namespace bakery {
namespace {

constexpr int FEMALE_BELOW = 51;
constexpr float WISH_ABOVE = 0.5f;
constexpr int SHELF_PASSES = 3;
constexpr int EXTRA_PASS_BASE = 25;
constexpr int SNACK_FROM = 61;
constexpr int SECOND_SNACK_FROM = 76;
constexpr size_t MOST_LINES_BEFORE_SNACK = 3;
constexpr float TIP_TAKEN = 1.0f - GameController::TIP_PERCENT;
constexpr float TIP_GONE_AT = 0.10f;
constexpr float FIRST_PICTURE_AFTER = 2.0f;
constexpr float PICTURE_MIN = 2.0f;
constexpr float PICTURE_MAX = 5.0f;

bool SameItem(const InventoryItem& a, const InventoryItem& b) {
    return a.item && b.item && a.item->hashName == b.item->hashName;
}

// How many of a shelf stack the customer takes: one, and each further unit (up to
// what the stack holds and a batch makes) more rarely the better the item's margin
// is for its star level.
int32_t QuantityWanted(const BakedItem& item, int32_t stackQuantity) {
    const int32_t stars = item.howManyStars();
    const float divisor = stars >= 3 ? 0.9f : stars == 2 ? 0.7f : 0.5f;
    // A 60 % margin gives x = 0.5 / 0.9 = 0.56 at three stars, so a further unit comes in about
    // 0.01 / 0.56 = 1.8 % of draws; at one star x is 1 and the chance 1 %. At a margin of 10 % or
    // less every draw passes, and the customer takes all that the two limits allow.
    const float x = (item.getEstimatedProfitPercent(false) - 0.1f) / divisor;
    int32_t q = 0;
    for (int32_t trial = 0; trial < stackQuantity && q < item.makesQuantity; ++trial) {
        if (trial == 0) {
            ++q;
            continue;
        }
        const float draw = x >= 0 ? Random::Current().Range(0.0f, x) : Random::Current().Range(x, 0.0f);
        if (draw <= 0.01f) ++q;
    }
    return q;
}

} // namespace

void Customer::Awake() {
    customerName.clear();
    patience = PATIENCE_AT_START;
    animator_ = Ref<Animator>(GetGameObject()->GetComponent<Animator>());
}

void Customer::OnEnable() {
    if (!customerName.empty()) return;
    // A place shown without a customer (the scene's start, a queue shown again) is idle.
    GetGameObject()->SetActive(false);
    GetGameObject()->SetAsLastSibling();
}

// What the shelves show. A scene without shelves (a bare counter) sells straight
// from the stock.
bool Customer::OnShelf(const InventoryItem& ii) const {
    if (const SlotManager* shelves = SlotManager::SharedInstance()) return shelves->isAvailableOnShelf(&ii);
    const InventorySystem* bakery = Inventory::Bakery();
    return bakery && bakery->Has(ii, true);
}

Money Customer::TipFor(const Money& orderCost) {
    Money tip = orderCost;
    // For a cost of 10.30 the 85 % is 8.755, taken off as 8.75, which leaves a tip of 1.55.
    tip.takeMoney(TIP_TAKEN * tip.getMoneyValue());
    return tip;
}

void Customer::Generate() {
    // Range leaves out its upper end for integers, so 51 to 99, 49 values in 100, make a male
    // customer.
    isMale = Random::Current().Range(0, 100) >= FEMALE_BELOW;
    customerName = NameGenerator::CreateName("", isMale, true, true);
    order = BuildOrder();
    if (order.empty()) {
        Log::Info("Unable to generate an order!");
        return;
    }
    tip = TipFor(getOrderCost());
    ResetTimers();
    orderActive = true;
    isPending = false;

    if (Image* body = figure.Get()) {
        const std::vector<std::string>& looks = isMale ? looksMale : looksFemale;
        if (!looks.empty()) body->sprite = looks[static_cast<size_t>(Random::Current().Range(0, int(looks.size())))];
    }
    // Comes after the name is set: OnEnable hides a place whose name is still empty.
    GetGameObject()->SetActive(true);
    if (Animator* a = animator_.Get()) a->SetTrigger("Entry");
    SetShown(icon, false);
    SetShown(thinkingIndicator, true);
    iconChangeTime = FIRST_PICTURE_AFTER;
    iconIndex = 0;
}

// Returns new lines that point at catalog items. A wish takes one line and the shelf passes at
// most three, and a snack joins only three lines or fewer, so an order has at most four. It comes
// back empty without a catalog or a bakery inventory.
std::vector<std::shared_ptr<InventoryItem>> Customer::BuildOrder() const {
    std::vector<std::shared_ptr<InventoryItem>> lines;
    const Catalog* catalog = Catalog::SharedInstance();
    const InventorySystem* bakery = Inventory::Bakery();
    if (!catalog || !bakery) return lines;

    if (Random::Current().Value() > WISH_ABOVE && !catalog->_bakedItems.empty()) {
        const BakedItem& pick =
            *catalog->_bakedItems[static_cast<size_t>(Random::Current().Range(0, int(catalog->_bakedItems.size())))];
        auto it = catalog->BakedItems.find(pick.hashName);
        auto wish = std::make_shared<InventoryItem>(it != catalog->BakedItems.end() ? it->second : &pick, 1);
        // A wish the bakery does not hold is kept, though getOrderCost leaves it out; only one
        // that is held but not on the shelf is dropped.
        if (!bakery->Has(*wish, false) || OnShelf(*wish)) lines.push_back(std::move(wish));
        else Log::Info("NOT AVAILABLE ON SHELF (" + wish->name() + ") - Skipping...");
    }

    AddShelfLines(lines);

    const InventorySystem* snacks = Inventory::Snacks();
    if (lines.size() <= MOST_LINES_BEFORE_SNACK && snacks && !snacks->inventory.empty() &&
        Random::Current().Range(0, 100) >= SNACK_FROM) {
        const InventoryItem& stack =
            *snacks->inventory[static_cast<size_t>(Random::Current().Range(0, int(snacks->inventory.size())))];
        auto it = stack.item ? catalog->SnackItems.find(stack.item->hashName) : catalog->SnackItems.end();
        if (it != catalog->SnackItems.end()) {
            const int32_t quantity = stack.quantity >= 2 && Random::Current().Range(0, 100) >= SECOND_SNACK_FROM ? 2
                                                                                                                 : 1;
            lines.push_back(std::make_shared<InventoryItem>(it->second, quantity));
        }
    }
    return lines;
}

// Needs the catalog and the bakery inventory to exist, which BuildOrder has checked. The lines may
// already hold the wish, which is not ordered a second time.
void Customer::AddShelfLines(std::vector<std::shared_ptr<InventoryItem>>& lines) const {
    const Catalog* catalog = Catalog::SharedInstance();
    const InventorySystem* bakery = Inventory::Bakery();
    const InventorySystem* snacks = Inventory::Snacks();
    std::vector<const InventoryItem*> shelf;
    for (const auto& stack : bakery->inventory)
        if (stack && OnShelf(*stack)) shelf.push_back(stack.get());
    const int stacks = static_cast<int>(bakery->inventory.size());
    int taken = 0;
    for (int pass = 0; pass < SHELF_PASSES; ++pass) {
        // Each line taken counts against the number of stacks, so a bakery with a single stack
        // gives one shelf line at most.
        if (taken >= stacks) {
            Log::Info("CountAddedFromBakeryInventory exceeds Inventory count.");
            continue;
        }
        bool draws = pass == 0;
        if (!draws) {
            // Later passes have a chance of 1 in k: with 5 stacks k is 20, with 24 it is 1, and
            // from 25 on the check for k <= 0 lets them through without drawing from an empty
            // range.
            const int k = EXTRA_PASS_BASE - stacks;
            draws = k <= 0 || Random::Current().Range(0, k) == 0;
            if (draws && pass == 2 && snacks && !snacks->inventory.empty()) draws = Random::Current().Range(0, 2) == 0;
        }
        if (!draws || shelf.empty()) continue;

        const InventoryItem* picked = nullptr;
        // Bounded because every item on the shelf may already be ordered, and then no draw could
        // succeed.
        for (int tries = 0; tries < MAX_PICKS && !picked; ++tries) {
            const InventoryItem* candidate = shelf[static_cast<size_t>(Random::Current().Range(0, int(shelf.size())))];
            bool ordered = false;
            for (const auto& line : lines) ordered = ordered || SameItem(*line, *candidate);
            if (!ordered) picked = candidate;
        }
        if (!picked) {
            Log::Warning("Unable to select item!");
            continue;
        }
        auto it = catalog->BakedItems.find(picked->item->hashName);
        if (it == catalog->BakedItems.end()) continue;
        lines.push_back(std::make_shared<InventoryItem>(it->second, QuantityWanted(*it->second, picked->quantity)));
        ++taken;
    }
}

// Counts only baked lines the bakery holds, so snacks and unmet wishes add nothing. An order of
// just those gives no tip, and its customer is already in the last patience period on arrival.
Money Customer::getOrderCost() const {
    Money cost(0, 0);
    const InventorySystem* bakery = Inventory::Bakery();
    if (!bakery) return cost;
    for (const auto& line : order) {
        const auto* baked = line ? dynamic_cast<const BakedItem*>(line->item) : nullptr;
        if (!baked || !bakery->Has(*line, false)) continue;
        cost.addMoney(OrderLines::LinePrice(*line));
    }
    return cost;
}

void Customer::ResetTimers() {
    patience = Random::Current().Range(PATIENCE_MIN, PATIENCE_MAX);
    serveTime = 0;
    if (Image* fill = patienceIndicator.Get()) fill->SetFillAmount(0);
}

void Customer::Update(float dt) {
    if (!orderActive) return;
    serveTime += dt;
    // The bar fills only once the tip has gone. ResetTimers draws patience from 8 upwards, so the
    // division does not meet a zero.
    if (tip.getMoneyValue() <= 0)
        if (Image* fill = patienceIndicator.Get()) fill->SetFillAmount(serveTime / patience);
    if (serveTime > patience) {
        // Restarting here also gives a customer with no tip left, but with the order on screen, a
        // whole further period before the next check.
        serveTime = 0;
        if (tip.getMoneyValue() > 0) {
            ReduceTip();
            if (tip.getMoneyValue() <= 0) PlayVoice("male_hmmbad", "female_hmmbad");
        } else if (!BeingServedOnScreen()) {
            CancelOrder();
            return;
        }
    }
    iconChangeTime -= dt;
    if (iconChangeTime <= 0) {
        iconChangeTime = Random::Current().Range(PICTURE_MIN, PICTURE_MAX);
        ShowNextPicture();
    }
}

void Customer::ShowNextPicture() {
    if (order.empty()) {
        SetShown(thinkingIndicator, true);
        SetShown(icon, false);
        return;
    }
    SetShown(thinkingIndicator, false);
    SetShown(icon, true);
    if (iconIndex < 0 || static_cast<size_t>(iconIndex) >= order.size()) iconIndex = 0;
    const InventoryItem* line = order[static_cast<size_t>(iconIndex)].get();
    if (Image* picture = icon.Get(); picture && line && line->item) picture->sprite = line->item->icon;
    ++iconIndex;
}

// Being the served customer is not enough: the receipt or the popup must also be on screen, or the
// customer can still walk out.
bool Customer::BeingServedOnScreen() const {
    const GameController* game = GameController::SharedInstance();
    if (!game || game->servingCustomer.Get() != this) return false;
    return OnScreen(game->orderReceipt) || OnScreen(game->orderPopup);
}

void Customer::ReduceTip() {
    const std::string before = tip.getMoneyString(true);
    tip.takeMoney(0.5f * tip.getMoneyValue());
    // Halving cents need not end at zero, so 0.10 or less counts as nothing: a tip of 0.15 goes at
    // its next halving. Update relies on reaching zero to start the last period.
    if (tip.getMoneyValue() <= TIP_GONE_AT) {
        tip.dollars = 0;
        tip.cents = 0;
    }
    Log::Info(customerName + " is reducing their tip from " + before + " to " + tip.getMoneyString(true));
}

void Customer::CancelOrder() {
    CancelPending();
    Log::Info(customerName + " wants to cancel their order.");
    Statistics::RecordCustomerLost();
    Leave(true);
}

void Customer::FinishOrder() {
    CancelPending();
    Log::Info("Finished serving " + customerName + ".");
    tip = Money(0, 0);
    Leave(GetGameObject()->ActiveInHierarchy());
}

void Customer::Leave(bool animate) {
    // Cleared before the exit plays, so Update and taps ignore the customer during the two seconds
    // the object stays active.
    orderActive = false;
    customerName.clear();
    ResetTimers();
    SetShown(thinkingIndicator, false);
    SetShown(icon, false);
    GameObject* self = GetGameObject();
    if (!animate) {
        self->SetActive(false);
        self->SetAsLastSibling();
        return;
    }
    if (Animator* a = animator_.Get()) a->SetTrigger("Exit");
    Invoke(LEAVE_SECONDS, [this] {
        GetGameObject()->SetActive(false);
        GetGameObject()->SetAsLastSibling();
    });
}

void Customer::PlayVoice(const char* male, const char* female) const {
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound(isMale ? male : female);
}

void Customer::ButtonServeCustomer() {
    // A customer on the way out has nothing left to be served.
    if (!orderActive) return;
    PlayVoice("male_hmm", "female_hmm");
    // SetComplete only saves the step; the markers change when UpdateAllIndicators runs after it.
    GuideIndicator::SetComplete("customers", true);
    GuideIndicator::UpdateAllIndicators();
    if (GameController* game = GameController::SharedInstance()) game->ServeCustomer(this);
}

} // namespace bakery
