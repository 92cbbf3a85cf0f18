/*
 * Adds cash, tips and stock into one sum and shows it, with its parts, in a popup when pressed.
 * The sum and the text each look up the shared controller anew, and a missing controller or
 * inventory counts as zero instead of failing.
 */
#include "core/BUTTON_NetWorth.h"

#include "catalog/Inventory.h"
#include "core/GameController.h"
#include "core/PopupManager.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

Money Stock() {
    const Inventory* inventories = Inventory::SharedInstance();
    return inventories ? inventories->GetInventoriesValue() : Money(0, 0);
}

} // namespace

Money BUTTON_NetWorth::NetWorth() {
    const GameController* controller = GameController::SharedInstance();
    if (!controller) return Stock();
    // Starts from the cash, which may be below zero; the other parts never are.
    Money total = controller->playerMoney;
    // Cash of -50 with 20 in tips and 100 in stock comes to 70.
    total.addMoney(controller->tipJar);
    total.addMoney(Stock());
    return total;
}

std::string BUTTON_NetWorth::NetWorthText() {
    const GameController* controller = GameController::SharedInstance();
    // Stands in for both amounts when there is no controller. The references below bind to it, so
    // it has to be declared before them.
    const Money none(0, 0);
    const Money& cash = controller ? controller->playerMoney : none;
    const Money& tips = controller ? controller->tipJar : none;
    return "Cash: " + cash.getMoneyString(true) + "\nTip jar: " + tips.getMoneyString(true) +
           "\nStock: " + Stock().getMoneyString(true) + "\n\nTotal: " + NetWorth().getMoneyString(true);
}

void BUTTON_NetWorth::ButtonPress() {
    PopupManager* popups = PopupManager::SharedInstance();
    if (!popups) {
        Log::Error("BUTTON_NetWorth: no PopupManager in the scene");
        return;
    }
    // The empty first label goes with the None theme, leaving CLOSE as the one button.
    popups->Display(PopupManager::ButtonThemes::None, PopupManager::ButtonThemes::Normal, "", "CLOSE", nullptr,
                    nullptr, "Net Worth", NetWorthText(), "icon_coin");
}

} // namespace bakery
