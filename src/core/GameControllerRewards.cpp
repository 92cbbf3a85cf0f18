#include <utility>

#include "bakery/GuideIndicator.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/TextFormat.h"
#include "core/PopupRequest.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"

// Rewards that arrive a moment after their floating "+" display, and the popups
// every shop and the top bar share.
namespace bakery {
namespace {

// A missing inventory counts as zero, so NetWorthText still gives a total without it.
Money InventoryValue(InventorySystem* inventory) { return inventory ? inventory->GetInventoryValue() : Money(0, 0); }

} // namespace

void GameController::DisplayMoneyIncrease(const Money& money) {
    if (money.getMoneyValue() <= 0) return;
    if (Label* text = moneyIncreaseText.Get()) text->SetText("+" + money.getMoneyString(true));
    if (GameObject* display = objMoneyIncrease.Get()) display->SetActive(true);
}

void GameController::DelayGiveMoney(const Money& money) {
    // In the save from this frame on, so a game stopped before it lands still pays it.
    const uint32_t grant = money.TotalCents() > 0 ? pendingGrants.Add(PendingGrants::Kind::Money, money.TotalCents())
                                                  : 0;
    // Written at once: a delayed action runs after this frame's updates, where the
    // asked-for save would only come a frame later.
    Invoke(MONEY_REWARD_DELAY, [this, copy = money, grant] {
        playerMoney.addMoney(copy);
        if (grant) pendingGrants.Land(grant);
        WriteSavedValues();
    });
}

void GameController::DelayGiveTips(const Money& collected, std::function<void()> landed) {
    Invoke(MONEY_REWARD_DELAY, [this, copy = collected, landed = std::move(landed)] {
        tipJar.takeMoney(copy);
        playerMoney.addMoney(copy);
        SaveData();
        if (landed) landed();
    });
}

void GameController::DisplayXPIncrease(int32_t xp) {
    if (xp <= 0) return;
    if (Label* text = xpIncreaseText.Get()) text->SetText("+" + FormatN0(xp) + " Experience");
    if (GameObject* display = objXPIncrease.Get()) display->SetActive(true);
}

void GameController::DelayGiveExperience(int32_t xp) {
    if (xp <= 0) return;
    const uint32_t grant = pendingGrants.Add(PendingGrants::Kind::Experience, xp);
    Invoke(XP_DISPLAY_DELAY, [this, xp, grant] {
        DisplayXPIncrease(xp);
        Invoke(XP_REWARD_DELAY, [this, xp, grant] {
            playerLevel.AddXP(xp);
            pendingGrants.Land(grant);
            // In the frame the grant is struck off: a level gained raises no experience
            // change, so nothing else would write it before the next autosave.
            WriteSavedValues();
        });
    });
}

void GameController::DelayUpdateGuide(float time) {
    Invoke(time, [] { GuideIndicator::UpdateAllIndicators(); });
}

void GameController::PopupNotEnoughMoney(const Money& cost, const std::string& endText) {
    Money shortfall(0, 0);
    shortfall.addMoney(cost);
    shortfall.takeMoney(playerMoney);
    PopupMessage("Not enough money!", "You need an additional\n" + shortfall.getMoneyString(true) + "\n" + endText);
}

std::string GameController::NetWorthText() {
    // Summed in 64-bit cents: a fortune near the top of what Money holds plus its stock
    // would wrap to a negative total. The cash may be below zero.
    const int64_t pantry = InventoryValue(Inventory::Pantry()).TotalCents() +
                           InventoryValue(Inventory::Snacks()).TotalCents();
    const int64_t baked = InventoryValue(Inventory::Bakery()).TotalCents();
    const GameController* game = SharedInstance();
    const int64_t cash = game ? game->playerMoney.TotalCents() : 0;
    const int64_t total = cash + pantry + baked;
    return "Pantry Value: " + Money::CentsString(pantry, true) +
           "\nBaked Goods Value: " + Money::CentsString(baked, true) +
           "\nCash Value: " + Money::CentsString(cash, true) +
           "\n--------------------------------\nEstimated Net Worth: " + Money::CentsString(total, true) +
           "\n--------------------------------";
}

std::string GameController::VersionText() { return AppInfo::ProductName() + "\nVersion " + AppInfo::Version(); }

// Neither has a title bar or an icon; the net worth is laid out as a table of figures.
void GameController::ButtonMoneyUI() {
    RequestPopup(
        {.buttonThemeR = PopupButtonTheme::Normal, .textButtonR = "OKAY", .mainText = NetWorthText(), .figures = true});
}

void GameController::ButtonMainMenu() { PopupMessage("", VersionText()); }

} // namespace bakery
