#include "core/GameController.h"

#include <algorithm>
#include <climits>

#include "bakery/OpenReceiptSave.h"
#include "platform/system/Log.h"

// What a stopped game had in flight, settled as its save is loaded: a reward whose
// delayed action never ran reaches the player now, and the goods of a receipt left
// open go back on the shelves.
namespace bakery {
namespace {

Money FromCents(int64_t cents) { return Money(int32_t(cents / 100), int32_t(cents % 100)); }

// Straight into the balance, as the rest of the load: no change event, the displays
// read it in their first refresh.
void AddQuietly(Money& balance, int64_t cents) {
    Money sum(balance);
    sum.addMoney(FromCents(cents));
    balance = sum;
}

} // namespace

void GameController::SettleInFlight() {
    int64_t xp = 0;
    for (const PendingGrants::Grant& grant : PendingGrants::TakeSaved()) {
        switch (grant.kind) {
        case PendingGrants::Kind::Money:
            Log::Info("A sale's payment that had not landed is paid: " + FromCents(grant.amount).getMoneyString(true));
            AddQuietly(playerMoney, grant.amount);
            break;
        case PendingGrants::Kind::Tip:
            Log::Info("A tip that had not reached the jar is put in: " + FromCents(grant.amount).getMoneyString(true));
            AddQuietly(tipJar, grant.amount);
            break;
        case PendingGrants::Kind::Experience: xp += grant.amount; break;
        }
    }
    if (xp > 0 && !playerLevel.isMaxLevel()) {
        Log::Info("Experience that had not landed is added: " + std::to_string(xp));
        // Through AddXP, so a level it completes is announced and its recipe offered.
        playerLevel.AddXP(int32_t(std::min<int64_t>(xp, INT32_MAX)));
    }
    OpenReceiptSave::ReturnToShelves();
    WriteSavedValues();
}

} // namespace bakery
