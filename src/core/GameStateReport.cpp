/*
 * Takes a snapshot of the session for a state dump, reading the live objects and changing none of
 * them. The controller's values and the inventories are filled in independently, so either part
 * can appear without the other.
 */
#include "core/GameStateReport.h"

#include <nlohmann/json.hpp>

#include "bakery/OpenReceiptSave.h"
#include "catalog/CatalogObject.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "catalog/Item.h"
#include "core/GameController.h"

namespace bakery {
namespace {

// Gives the raw fields beside the display text, so a reader can compare amounts without parsing
// it.
nlohmann::json MoneyJson(const Money& m) {
    return {{"text", m.getMoneyString(true)}, {"dollars", m.dollars}, {"cents", m.cents}};
}

nlohmann::json Stacks(const InventorySystem& inventory) {
    // Starts as an array so that an empty inventory is written as [] and not as null.
    nlohmann::json out = nlohmann::json::array();
    for (const auto& stack : inventory.inventory)
        out.push_back({{"hashName", stack->item ? stack->item->hashName : ""},
                       {"quantity", stack->quantity},
                       {"slot", stack->slot}});
    return out;
}

} // namespace

void ReportGameState(nlohmann::json& out) {
    if (const GameController* controller = GameController::SharedInstance()) {
        out["cash"] = MoneyJson(controller->playerMoney);
        out["tipJar"] = MoneyJson(controller->tipJar);
        out["level"] = controller->playerLevel.level;
        out["experience"] = controller->playerLevel.experience;
        // Earned and on its way: in the save already, landing in a moment or at the next load.
        const PendingGrants& due = controller->pendingGrants;
        // These amounts are not yet part of the values above, and money is in whole cents: 250
        // under "cashCents" is $2.50 still to be added to "cash".
        out["pending"] = {{"cashCents", due.Sum(PendingGrants::Kind::Money)},
                          {"tipCents", due.Sum(PendingGrants::Kind::Tip)},
                          {"experience", due.Sum(PendingGrants::Kind::Experience)}};
        nlohmann::json receipt = nlohmann::json::array();
        // Goods of a receipt still open, which SettleInFlight returns to the shelves at the next
        // load.
        for (const OpenReceiptSave::TakenLine& line : OpenReceiptSave::Read())
            receipt.push_back({{"hashName", line.hashName}, {"quantity", line.quantity}, {"snack", line.snack}});
        out["openReceipt"] = receipt;
    }
    if (!Inventory::SharedInstance()) return;
    nlohmann::json inventories = nlohmann::json::object();
    const std::pair<const char*, InventorySystem*> systems[] = {
        {"bakery", Inventory::Bakery()}, {"pantry", Inventory::Pantry()}, {"snacks", Inventory::Snacks()}};
    // A missing inventory has no entry at all, which tells it apart from an empty one.
    for (const auto& [name, system] : systems)
        if (system) inventories[name] = Stacks(*system);
    out["inventories"] = inventories;
}

} // namespace bakery
