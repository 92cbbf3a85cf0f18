/*
 * Advances the session by one frame. Unless an advertisement has paused the game, Update shows
 * waiting customers, then steps the rush hour, the arrivals, the ovens and the statistics; the
 * autosave countdown runs in either case. Rush hours and the waits between them share one timer,
 * with the rushHour flag telling which of the two it measures. The ovens collect frame time and
 * advance in whole one-second ticks.
 */
#include <cmath>

#include "bakery/CounterPanels.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/TextFormat.h"
#include "core/MainStateController.h"
#include "kitchen/Oven.h"
#include "core/Statistics.h"
#include "platform/anim/Animator.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShowHide.h"

// The frame step of the session: pause, rush hours, the once-a-second oven tick and
// the autosave. The customer arrivals are in GameControllerCounter.cpp.
namespace bakery {
namespace {

// Time between the banner's exit trigger and its deactivation; an exit animation longer than this
// would be cut off.
constexpr float RUSH_HOUR_BANNER_LINGER = 5.0f;
constexpr float RUSH_HOUR_OPENING_LINE_FROM = 115.0f;

GameObject* Banner(const Ref<GameObject>& label) {
    GameObject* o = label.Get();
    return o ? o->Parent() : nullptr;
}

bool BakeryHasStock() {
    const InventorySystem* stock = Inventory::Bakery();
    return stock && !stock->inventory.empty();
}

} // namespace

void GameController::Update(float dt) {
    GameObject* paused = objPaused.Get();
    if (isPaused) {
        if (paused && !paused->ActiveSelf()) paused->SetActive(true);
    } else {
        if (paused && paused->ActiveSelf()) paused->SetActive(false);
        CheckCustomersUI();
        StepRushHour(dt);
        StepCustomers(dt);
        StepOvens(dt);
        Statistics::Tick(dt);
    }
    saveTimer -= dt;
    if (saveTimer <= 0) {
        // Refilled before saving, so a TriggerSave made while SaveData runs is not overwritten and
        // brings another save on the next unpaused or paused frame.
        saveTimer = AUTO_SAVE_EVERY;
        SaveData();
    }
}

// For a 120-second rush hour, 120 down to 115 gives the opening line, 114.6 is rounded and shown
// as 115 seconds remaining, and anything below 1 reads as complete.
std::string GameController::RushHourLabel(float secondsLeft) {
    if (secondsLeft < 1) return "RUSH HOUR COMPLETE";
    if (secondsLeft >= RUSH_HOUR_OPENING_LINE_FROM) return "EXPECT MORE CUSTOMERS";
    return secondsToTimeString(static_cast<int32_t>(std::nearbyint(secondsLeft))) + " REMAINING";
}

// A running rush hour counts down even when the shelves are empty. In the frame that ends it,
// control falls through to the waiting part: with stock and a dt of 0.5, the fresh 300 seconds are
// already 299.5 afterwards.
void GameController::StepRushHour(float dt) {
    if (rushHour) {
        rushHourTimer -= dt;
        Label* label = rushHourText.Get() ? rushHourText.Get()->GetComponent<Label>() : nullptr;
        if (rushHourTimer <= 0) {
            if (label) label->SetText("");
            StopRushHour();
        } else if (label) {
            label->SetText(RushHourLabel(rushHourTimer));
        }
    }
    // The wait for the next rush hour only runs while there is something to sell.
    if (!BakeryHasStock() || rushHour) return;
    rushHourTimer -= dt;
    if (rushHourTimer <= 0) StartRushHour();
}

void GameController::StepOvens(float dt) {
    if (ovens.empty()) return;
    secondTimer += dt;
    if (secondTimer < 1.0f) return;
    // What a long frame ran past the second is dropped: one tick per frame at most.
    secondTimer = 0;
    RefreshSpeedUpOffer();
    // Pairs each followed oven with its doorway object. An oven in the list that matches none of
    // these still ticks, but no doorway changes for it.
    const std::pair<const Ref<Oven>*, const Ref<GameObject>*> doorways[] = {
        {&firstOvenTop, &objFirstOvenDoorwayTop},
        {&secondOvenTop, &objSecondOvenDoorwayTop},
        {&firstOvenBottom, &objFirstOvenDoorwayBottom},
        {&secondOvenBottom, &objSecondOvenDoorwayBottom},
    };
    for (const Ref<Oven>& ref : ovens) {
        Oven* oven = ref.Get();
        if (!oven) continue;
        // Ticked before the doorways are compared, so an oven whose baking state changes in this
        // tick has its doorway corrected at once.
        if (!oven->isAvailable()) oven->UpdateSecond();
        for (const auto& [followed, doorway] : doorways) {
            if (!(*followed == ref)) continue;
            GameObject* object = doorway->Get();
            if (object && object->ActiveSelf() != oven->isBaking()) object->SetActive(oven->isBaking());
        }
    }
}

// Called on every unpaused frame, so the checks must come before the log line and ShowQueue. The
// queue is brought up only on the bakery screen, and not while the receipt, the order popup or the
// completion popup is on screen.
void GameController::CheckCustomersUI() {
    GameObject* queue = customerOrders.Get();
    if (!queue) return;
    const MainStateController* states = MainStateController::SharedInstance();
    if (!states || states->GetStateName() != STATE_BAKERY) return;
    if (CounterPanels::QueueShown(customerOrders) || OnScreen(orderReceipt) || OnScreen(orderPopup) ||
        OnScreen(orderCompletePopup))
        return;
    Log::Info("Customers are queuing...");
    CounterPanels::ShowQueue(customerOrders);
}

void GameController::StartRushHour() {
    rushHour = true;
    rushHourTimer = RUSH_HOUR_LENGTH;
    if (GameObject* banner = Banner(rushHourText)) banner->SetActive(true);
}

// The banner stays active for now so that its exit animation can play; the delayed call switches
// it off.
void GameController::StopRushHour() {
    rushHour = false;
    rushHourTimer = TIME_BETWEEN_RUSH_HOURS;
    if (GameObject* banner = Banner(rushHourText))
        if (Animator* animator = banner->GetComponent<Animator>()) animator->SetTrigger("Exit");
    Invoke(RUSH_HOUR_BANNER_LINGER, [this] { DelayMakeSureRushHourStopped(); });
}

void GameController::DelayMakeSureRushHourStopped() {
    // A rush hour started during the delay keeps its banner.
    if (rushHour) return;
    if (GameObject* banner = Banner(rushHourText)) banner->SetActive(false);
}

void GameController::BakeryOnEnable() {
    // Forces a customer check on the next unpaused frame with stock, once the first guide step is
    // complete. Subtracting dt leaves the timer at -1 or lower, which StepCustomers takes as a
    // recount that generates pending customers but admits no new one.
    customerFrequencyTimer = -1;
    if (!rushHour)
        if (GameObject* banner = Banner(rushHourText)) banner->SetActive(false);
}

// Hides the pause object right away instead of leaving it to the next Update.
void GameController::UnPause() {
    isPaused = false;
    if (GameObject* paused = objPaused.Get()) paused->SetActive(false);
}

// Uses the same test that decides which ovens StepOvens ticks, not isBaking, which drives the
// doorways.
int32_t GameController::NumberOfActiveOvens() const {
    int32_t count = 0;
    for (const Ref<Oven>& ref : ovens)
        if (const Oven* oven = ref.Get(); oven && !oven->isAvailable()) ++count;
    return count;
}

} // namespace bakery
