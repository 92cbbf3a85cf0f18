/*
 * Copies the running session's money, level and stock into a JSON object supplied by the caller.
 * The controller's values and the inventories are written independently, so either half can appear
 * alone. The session is only read; small helpers turn one amount or one inventory into JSON.
 */
#include "core/GameStateReport.h"

#include <nlohmann/json.hpp>

#include "catalog/CatalogObject.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "catalog/Item.h"
#include "core/GameController.h"

namespace bakery {
namespace {

nlohmann::json MoneyJson(const Money& m) {
    return {{"text", m.getMoneyString(true)}, {"dollars", m.dollars}, {"cents", m.cents}};
}

nlohmann::json Stacks(const InventorySystem& inventory) {
    // Started as an array so that an empty inventory reads as [] and not null.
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
    }
    // Returning here leaves out the whole "inventories" key, while a single null system below only
    // loses its own entry.
    if (!Inventory::SharedInstance()) return;
    nlohmann::json inventories = nlohmann::json::object();
    const std::pair<const char*, InventorySystem*> systems[] = {
        {"bakery", Inventory::Bakery()}, {"pantry", Inventory::Pantry()}, {"snacks", Inventory::Snacks()}};
    for (const auto& [name, system] : systems)
        if (system) inventories[name] = Stacks(*system);
    out["inventories"] = inventories;
}

} // namespace bakery
