#include "core/GameTypes.h"

#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/MoneyCodec.h"
#include "platform/TypeBuilder.h"

namespace bakery {

void RegisterGameTypes(TypeRegistry& registry) {
    Register<Catalog>(registry, "Catalog").Field("catalogAsset", &Catalog::catalogAsset);

    Register<InventorySystem>(registry, "InventorySystem")
        .Field("maxNumberOfSlots", &InventorySystem::maxNumberOfSlots)
        .Field("globalInventory", &InventorySystem::globalInventory)
        .Field("dataPrefixTag", &InventorySystem::dataPrefixTag)
        .Method("SaveInventory", &InventorySystem::SaveInventory);

    Register<Inventory>(registry, "Inventory")
        .Field("_bakery", &Inventory::_bakery)
        .Field("_pantry", &Inventory::_pantry)
        .Field("_snacks", &Inventory::_snacks);

    Register<GameController>(registry, "GameController")
        .Field("objFirstOvenDoorwayTop", &GameController::objFirstOvenDoorwayTop)
        .Field("objFirstOvenDoorwayBottom", &GameController::objFirstOvenDoorwayBottom)
        .Field("objSecondOvenDoorwayTop", &GameController::objSecondOvenDoorwayTop)
        .Field("objSecondOvenDoorwayBottom", &GameController::objSecondOvenDoorwayBottom)
        .Field("customerOrders", &GameController::customerOrders)
        .Field("customerQueue", &GameController::customerQueue)
        .Field("orderReceipt", &GameController::orderReceipt)
        .Field("orderPopup", &GameController::orderPopup)
        .Field("orderCompletePopup", &GameController::orderCompletePopup)
        .Field("objPaused", &GameController::objPaused)
        .Field("rushHourText", &GameController::rushHourText)
        .Field("objRecipeCatchUp", &GameController::objRecipeCatchUp)
        .Field("objSpeedUpOvensButton", &GameController::objSpeedUpOvensButton)
        .Field("objTV_NoInternet", &GameController::objTV_NoInternet)
        .Field("objTV_NoAds", &GameController::objTV_NoAds)
        .Method("TriggerSave", &GameController::TriggerSave)
        .Method("SaveData", &GameController::SaveData)
        .Method("UnlockedRecipeCountCheck", &GameController::UnlockedRecipeCountCheck)
        .Method("Print", &GameController::Print);
}

} // namespace bakery
