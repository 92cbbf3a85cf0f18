/*
 * Shows the served customer's name and a random closing line, then counts down to its own exit.
 * NewOrder fills the popup and records the tip as a pending grant, Update runs the timer, and
 * GiveTip moves the tip into the jar and settles the grant. ButtonCancel serves both the button
 * and the end of the countdown, so either way the tip is given before the popup leaves.
 */
#include "bakery/OrderCompletePopup.h"

#include "bakery/CounterPanels.h"
#include "bakery/Customer.h"
#include "bakery/NameGenerator.h"
#include "bakery/OrderLines.h"
#include "catalog/Catalog.h"
#include "catalog/Upgrade.h"
#include "core/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"

namespace bakery {

const std::vector<std::string>& OrderCompletePopup::ThankYouLines() {
    static const std::vector<std::string> lines = {
        "Thank you. Have a nice day!",
        "You have a wonderful bakery!",
        "Thanks.",
        "I can't wait to eat this!",
        "Ooo this looks so good!",
        "I love your selection!",
        "Smells so good in here!",
        "Thanks a lot!",
        "Have a good day!",
        "Have a great day!",
        "Have a good one.",
        "Thank you!",
    };
    return lines;
}

const std::vector<std::string>& OrderCompletePopup::ComplaintLines() {
    static const std::vector<std::string> lines = {"Hmm nevermind...", "You don't have what I want..."};
    return lines;
}

void OrderCompletePopup::NewOrder(const Customer* customer, const Money& tip, int32_t numberItemsCollected) {
    // A tip still on its way from the customer before goes into the jar first.
    if (tipGrant_ && !givenTip) GiveTip();
    isClosing = false;
    if (Label* name = customerName.Get()) name->SetText(customer ? customer->customerName : "");
    pendingTip = tip;
    givenTip = false;
    GameController* owner = GameController::SharedInstance();
    // The tip is the player's from this frame on: in the save until it is in the jar.
    tipGrant_ = owner && JarOwned() && tip.TotalCents() > 0
                    ? owner->pendingGrants.Add(PendingGrants::Kind::Tip, tip.TotalCents())
                    : 0;
    if (Label* dialogue = customerDialogue.Get())
        dialogue->SetText(
            NameGenerator::getRandomFromArray(numberItemsCollected > 0 ? ThankYouLines() : ComplaintLines()));
    GetGameObject()->SetActive(true);
    const GameController* game = GameController::SharedInstance();
    // Two customers waiting give 3.0 - 0.5 * 2 = 2 seconds, and the tip is given when less than 1
    // second is left.
    timer = LONGEST_SECONDS - SECONDS_PER_CUSTOMER * float(game ? game->customersInQueue : 0);
}

// False as well when the catalog or the upgrade cannot be found, so no grant is made then.
bool OrderCompletePopup::JarOwned() const {
    const Catalog* catalog = Catalog::SharedInstance();
    const Upgrade* jar = catalog ? catalog->FindFromHash<Upgrade>(upgradeTipJar) : nullptr;
    return jar && jar->isUnlocked();
}

void OrderCompletePopup::GiveTip() {
    GameController* game = GameController::SharedInstance();
    if (JarOwned() && pendingTip.getMoneyValue() > 0 && game) {
        game->tipJar.addMoney(pendingTip);
        // Emptied so that a second call has nothing left to add.
        pendingTip = Money(0, 0);
    }
    // The grant is settled only after the jar has the money.
    if (game && tipGrant_) game->pendingGrants.Land(tipGrant_);
    tipGrant_ = 0;
    givenTip = true;
}

void OrderCompletePopup::ButtonCancel() {
    if (isClosing) return;
    // Set first, so a second tap during the exit animation does nothing.
    isClosing = true;
    // Stops the countdown in Update.
    timer = 0;
    if (!givenTip) GiveTip();
    if (!OrderLines::PlayExit(popupAnimator, {})) HidePopup();
}

void OrderCompletePopup::HidePopup() { GetGameObject()->SetActive(false); }

void OrderCompletePopup::OnDisable() {
    // Brings the queue back when the popup hides, but not while the object is being destroyed.
    if (!GetGameObject()->IsDestroying()) CounterPanels::ShowQueue(customerOrders);
}

void OrderCompletePopup::Update(float dt) {
    CounterPanels::HideQueueWhileShown(customerOrders, *GetGameObject());
    if (timer <= 0) return;
    timer -= dt;
    if (timer < TIP_AT_SECONDS_LEFT && !givenTip) GiveTip();
    if (timer <= 0) {
        timer = 0;
        ButtonCancel();
    }
}

} // namespace bakery
