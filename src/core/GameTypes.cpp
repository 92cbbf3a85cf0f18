/*
 * Fills a type registry with component types, tying the name of each type, field and method to its
 * C++ member. Each Register call opens one type, and the chained Field and Method calls add
 * entries to it. The compiler checks the member pointers but not the strings: renaming a member
 * stops the build, while a changed string only shows where something still uses the old name.
 */
#include "core/GameTypes.h"

#include "bakery/GuideIndicator.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventoryDisplay.h"
#include "catalog/InventoryItemPanel.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/MoneyCodec.h"
#include "core/PopupManager.h"
#include "core/UI_Money.h"
#include "kitchen/Oven.h"
#include "kitchen/POPUP_CurrentlyBaking.h"
#include "kitchen/POPUP_FromOvenToBakery.h"
#include "kitchen/POPUP_IngredientShop.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/data/TypeBuilder.h"

namespace bakery {

// MoneyCodec.h has to be included above: a FieldCodec specialisation must be visible before the
// templates are first instantiated for a field of that type, or it would not be the one used. A
// component field that data should be able to set needs its own entry here; adding the member to
// the class is not enough.
void RegisterGameTypes(TypeRegistry& registry) {
    Register<Catalog>(registry, "Catalog").Field("catalogAsset", &Catalog::catalogAsset);

    // The entries are settings plus one method callable by name. The list of stacks, which the
    // state report reads as `inventory`, is run-time content and has no entry.
    Register<InventorySystem>(registry, "InventorySystem")
        .Field("maxNumberOfSlots", &InventorySystem::maxNumberOfSlots)
        .Field("globalInventory", &InventorySystem::globalInventory)
        .Field("dataPrefixTag", &InventorySystem::dataPrefixTag)
        .Method("SaveInventory", &InventorySystem::SaveInventory);

    // The registered names keep the leading underscore of the members, so whatever refers to them
    // has to spell it too. Code such as ReportGameState goes through Inventory::Bakery(), Pantry()
    // and Snacks() instead.
    Register<Inventory>(registry, "Inventory")
        .Field("_bakery", &Inventory::_bakery)
        .Field("_pantry", &Inventory::_pantry)
        .Field("_snacks", &Inventory::_snacks);

    // LoadUI and ClearUI are registered beside the fields so that they can be called by name.
    // pauseInventoryUpdate is an ordinary field entry, so data can preset it.
    Register<InventoryDisplay>(registry, "InventoryDisplay")
        .Field("inventorySystem", &InventoryDisplay::inventorySystem)
        .Field("emptyEntryTemplate", &InventoryDisplay::emptyEntryTemplate)
        .Field("panelTemplate", &InventoryDisplay::panelTemplate)
        .Field("scrollRect", &InventoryDisplay::scrollRect)
        .Field("pauseInventoryUpdate", &InventoryDisplay::pauseInventoryUpdate)
        .Method("LoadUI", &InventoryDisplay::LoadUI)
        .Method("ClearUI", &InventoryDisplay::ClearUI);
    // Declared without fields or methods: the entry makes the type known by name and offers
    // nothing in it to set or call.
    Register<InventoryItemPanel>(registry, "InventoryItemPanel");

    // The fields listed are the controller's links to scene objects, texts, ovens and popups. Its
    // running values are left out: playerMoney, tipJar and playerLevel, which ReportGameState
    // reads, have no entry, so data cannot preset them through this registration.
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
        .Field("firstOvenTop", &GameController::firstOvenTop)
        .Field("secondOvenTop", &GameController::secondOvenTop)
        .Field("firstOvenBottom", &GameController::firstOvenBottom)
        .Field("secondOvenBottom", &GameController::secondOvenBottom)
        .Field("ovens", &GameController::ovens)
        .Field("cookBook", &GameController::cookBook)
        .Field("currentlyBaking", &GameController::currentlyBaking)
        .Field("fromOvenToBakery", &GameController::fromOvenToBakery)
        .Field("ingredientShop", &GameController::ingredientShop)
        .Field("goldMembershipUpgrade", &GameController::goldMembershipUpgrade)
        .Field("platinumMembershipUpgrade", &GameController::platinumMembershipUpgrade)
        .Field("objMoneyIncrease", &GameController::objMoneyIncrease)
        .Field("moneyIncreaseText", &GameController::moneyIncreaseText)
        .Field("objXPIncrease", &GameController::objXPIncrease)
        .Field("xpIncreaseText", &GameController::xpIncreaseText)
        .Method("BakeryOnEnable", &GameController::BakeryOnEnable)
        .Method("UnPause", &GameController::UnPause)
        .Method("DelayUpdateGuide", &GameController::DelayUpdateGuide)
        .Method("ButtonMoneyUI", &GameController::ButtonMoneyUI)
        .Method("ButtonMainMenu", &GameController::ButtonMainMenu)
        .Method("TriggerSave", &GameController::TriggerSave)
        .Method("SaveData", &GameController::SaveData)
        .Method("UnlockedRecipeCountCheck", &GameController::UnlockedRecipeCountCheck)
        .Method("Print", &GameController::Print);

    // ButtonEvent only sets the "Exit" triggers and calls neither LoadFromQueue nor HidePopup, so
    // hiding the panel or moving on to the next popup can come from a call by name. The queue, the
    // stored actions and the pressed flag are run-time state and have no entry. The normal, red
    // and green entries are the sprites and text colours SetButtonTheme chooses from.
    Register<PopupManager>(registry, "PopupManager")
        .Field("fullscreenOverlay", &PopupManager::fullscreenOverlay)
        .Field("overlayAnimator", &PopupManager::overlayAnimator)
        .Field("objPopup", &PopupManager::objPopup)
        .Field("popupAnimator", &PopupManager::popupAnimator)
        .Field("buttonL", &PopupManager::buttonL)
        .Field("buttonR", &PopupManager::buttonR)
        .Field("buttonTextL", &PopupManager::buttonTextL)
        .Field("buttonTextR", &PopupManager::buttonTextR)
        .Field("objTitleBar", &PopupManager::objTitleBar)
        .Field("titleText", &PopupManager::titleText)
        .Field("objIcon", &PopupManager::objIcon)
        .Field("iconImage", &PopupManager::iconImage)
        .Field("popupText", &PopupManager::popupText)
        .Field("normalButton", &PopupManager::normalButton)
        .Field("redButton", &PopupManager::redButton)
        .Field("greenButton", &PopupManager::greenButton)
        .Field("normalButtonText", &PopupManager::normalButtonText)
        .Field("redButtonText", &PopupManager::redButtonText)
        .Field("greenButtonText", &PopupManager::greenButtonText)
        .Method("LoadFromQueue", &PopupManager::LoadFromQueue)
        .Method("HidePopup", &PopupManager::HidePopup)
        .Method("buttonEventL", &PopupManager::buttonEventL)
        .Method("buttonEventR", &PopupManager::buttonEventR);

    Register<UI_Money>(registry, "UI_Money").Field("moneyText", &UI_Money::moneyText);

    // TriggerComplete is overloaded, so a bare member pointer would not tell the Method template
    // which one is meant; each static_cast picks a signature. The two also need separate
    // registered names: "TriggerComplete" is the form without arguments and "TriggerCompleteHash"
    // the one taking a string, so here the registered name differs from the C++ one.
    Register<GuideIndicator>(registry, "GuideIndicator")
        .Field("hashName", &GuideIndicator::hashName)
        .Field("requiredHash", &GuideIndicator::requiredHash)
        .Field("requiredLevel", &GuideIndicator::requiredLevel)
        .Field("active", &GuideIndicator::active)
        .Field("delayTime", &GuideIndicator::delayTime)
        .Field("delayEvent", &GuideIndicator::delayEvent)
        .Field("content", &GuideIndicator::content)
        .Method("TriggerComplete", static_cast<void (GuideIndicator::*)()>(&GuideIndicator::TriggerComplete))
        .Method("TriggerCompleteHash",
                static_cast<void (GuideIndicator::*)(const std::string&)>(&GuideIndicator::TriggerComplete))
        .Method("TriggerCompleteIf", &GuideIndicator::TriggerCompleteIf)
        .Method("UpdateIndicators", &GuideIndicator::UpdateIndicators)
        .Method("Init", &GuideIndicator::Init);
}

} // namespace bakery
