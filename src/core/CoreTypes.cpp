/*
 * Makes the core components known to a type registry, so that their fields and methods can be
 * reached by name. RegisterCoreTypes goes through the types one by one and ties each name to a
 * member pointer. The codec above it supplies what a plain field binding lacks: it turns a JSON
 * object into a StateObject, handing the name and the object list on to the codecs for those types
 * and reporting bad input through the LoadContext. Nothing is kept here between calls; the result
 * lives in the registry passed in.
 */
#include "core/CoreTypes.h"

#include "bakery/SlotManager.h"
#include "bakery/SnackManager.h"
#include "core/BackupRow.h"
#include "core/GameController.h"
#include "core/MainStateController.h"
#include "core/MoneyCodec.h"
#include "core/PopupManager.h"
#include "core/SaveBackupsScreen.h"
#include "core/SaveSync.h"
#include "core/ScrollButton.h"
#include "core/UI_Money.h"
#include "kitchen/Oven.h"
#include "kitchen/POPUP_CurrentlyBaking.h"
#include "kitchen/POPUP_FromOvenToBakery.h"
#include "kitchen/POPUP_IngredientShop.h"
#include "platform/anim/Animator.h"
#include "platform/data/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "online/RedeemCode.h"
#include "progression/POPUP_NewRecipe.h"
#include "progression/UI_Level.h"

namespace bakery {

// Reads one state, as in {"stateName": "Kitchen", "objects": [...]}. As an explicit specialization
// it has to be declared before any code that would instantiate FieldCodec for StateObject, so it
// stays above the registration of the controller's stateObjects.
template <>
struct FieldCodec<StateObject> {
    static void Read(const nlohmann::json& j, StateObject& out, LoadContext& ctx) {
        // stateName is the one key that must be there. Without it, or when the value is no JSON
        // object, the error is reported and out is left as it was. The return matters, because
        // operator[] on a const JSON value may only be used with a key that exists.
        if (!j.is_object() || !j.contains("stateName")) {
            ctx.Fail("a state needs \"stateName\" and \"objects\"");
            return;
        }
        // Goes through every key, so each unknown one gets its own message. Writing "object" for
        // "objects" is reported here, where it would otherwise look just like a state without
        // objects. Names are compared exactly, including case, and a new key of a state has to be
        // added to this test as well as read below. An unknown key does not end the reading: the
        // known ones are still taken.
        for (const auto& [k, _] : j.items())
            if (k != "stateName" && k != "objects") ctx.Fail("unknown key \"" + k + "\" in a state");
        FieldCodec<std::string>::Read(j["stateName"], out.stateName, ctx);
        // The list may be absent, and out.objects then keeps what it held. The check also guards
        // the const operator[], as above.
        if (j.contains("objects")) FieldCodec<std::vector<Ref<GameObject>>>::Read(j["objects"], out.objects, ctx);
    }
};

// Has to run before anything looks up these types by name in the registry. The compiler checks the
// member pointers but not the strings: a misspelt pointer does not build, while a misspelt string
// builds and registers the wrong name. Renaming a member in C++ therefore leaves its string alone,
// and changing a string cuts off whatever still uses the old one.
void RegisterCoreTypes(TypeRegistry& registry) {
    // One chained expression that ends at the semicolon after EditItemPriceHash, so a new entry
    // goes before that. Fields and methods are mixed, and only the call tells them apart: Field
    // takes a data member, Method a member function. Several names differ by just one word, such
    // as firstOvenTop and objFirstOvenDoorwayTop, or EditItemPrice and EditItemPriceHash, so
    // compare the string with the pointer when adding or moving a line.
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
        .Field("myPlacementId", &GameController::myPlacementId)
        .Field("gameId", &GameController::gameId)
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
        .Field("cashRegisterText", &GameController::cashRegisterText)
        .Field("itemShowcaseIcon", &GameController::itemShowcaseIcon)
        .Method("AcceptCustomerOrder", &GameController::AcceptCustomerOrder)
        .Method("ClearCashRegisterDisplay", &GameController::ClearCashRegisterDisplay)
        .Field("bakerySlotManager", &GameController::bakerySlotManager)
        .Field("snackManager", &GameController::snackManager)
        .Field("popupEditItemPrice", &GameController::popupEditItemPrice)
        .Method("BakeryOnEnable", &GameController::BakeryOnEnable)
        .Method("UnPause", &GameController::UnPause)
        .Method("DelayUpdateGuide", &GameController::DelayUpdateGuide)
        .Method("ButtonMoneyUI", &GameController::ButtonMoneyUI)
        .Method("ButtonMainMenu", &GameController::ButtonMainMenu)
        .Method("ClearSelectedItem", &GameController::ClearSelectedItem)
        .Method("EditItemPrice", &GameController::EditItemPrice)
        .Method("EditItemPriceComplete", &GameController::EditItemPriceComplete)
        .Method("TriggerSave", &GameController::TriggerSave)
        .Method("SaveData", &GameController::SaveData)
        .Method("UnlockedRecipeCountCheck", &GameController::UnlockedRecipeCountCheck)
        .Method("Print", &GameController::Print)
        .Method("TriggerSpeedUpOvens", &GameController::TriggerSpeedUpOvens)
        .Method("TouchTV", &GameController::TouchTV)
        .Method("AdWatchingPart2", &GameController::AdWatchingPart2)
        .Method("AdWatchingPart3", &GameController::AdWatchingPart3)
        .Method("ConfirmWatchAd", &GameController::ConfirmWatchAd)
        .Method("FinishedWatchingAd", &GameController::FinishedWatchingAd)
        .Method("BypassAd", &GameController::BypassAd)
        .Method("HideAdsProblemMessage", &GameController::HideAdsProblemMessage)
        .Field("redeemCode", &GameController::redeemCode)
        .Field("uiLevel", &GameController::uiLevel)
        .Field("popupNewRecipe", &GameController::popupNewRecipe)
        .Method("EditItemPriceHash", &GameController::EditItemPriceHash);

    // Many members come in L and R pairs or in normal, red and green sets. A string bound to the
    // wrong member of such a group still compiles when the types agree, so each line has to name
    // the same side or colour twice.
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
        .Field("textLines", &PopupManager::textLines)
        .Field("boldFont", &PopupManager::boldFont)
        .Field("ruleColor", &PopupManager::ruleColor)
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

    // The name "GotoPreviousState" is bound to GotoPreviousStateButton, the one entry here whose
    // string differs from its member. Users of the registry have to ask for the string; the C++
    // name is not registered. The entries of stateObjects are what the StateObject codec above
    // describes.
    Register<MainStateController>(registry, "MainStateController")
        .Field("startingStateName", &MainStateController::startingStateName)
        .Field("stateObjects", &MainStateController::stateObjects)
        .Method("SetState", &MainStateController::SetState)
        .Method("GotoPreviousState", &MainStateController::GotoPreviousStateButton)
        .Method("clearUI", &MainStateController::clearUI);
    // A type of its own with its own name, so it can be looked up without the controller. It
    // offers two fields and no method.
    Register<MainStateTransition>(registry, "MainStateTransition")
        .Field("transitionToState", &MainStateTransition::transitionToState)
        .Field("transitionDelay", &MainStateTransition::transitionDelay);
    // LeftButton is a data member despite its name; ButtonPress is the only function that can be
    // reached by name.
    Register<ScrollButton>(registry, "ScrollButton")
        .Field("LeftButton", &ScrollButton::LeftButton)
        .Field("bakeryScrollRect", &ScrollButton::bakeryScrollRect)
        .Field("kitchenScrollRect", &ScrollButton::kitchenScrollRect)
        .Method("ButtonPress", &ScrollButton::ButtonPress);

    // Only the status text is bound, so no function of SaveSync can be called by name through this
    // entry.
    Register<SaveSync>(registry, "SaveSync").Field("statusText", &SaveSync::statusText);
    // These are the three labels and the marker of one line. Show is left unregistered, so filling
    // a row is up to C++ code that holds the component, and this entry only names the parts that
    // make up the row.
    Register<BackupRow>(registry, "BackupRow")
        .Field("dateText", &BackupRow::dateText)
        .Field("levelText", &BackupRow::levelText)
        .Field("cashText", &BackupRow::cashText)
        .Field("selectedMarker", &BackupRow::selectedMarker);
    // The fields name the parts of the screen with its confirm and damaged panels, and the sprites
    // and colours that come in a done and a problem version; keep those two apart, as a mix-up of
    // equal types compiles. The methods bound here all start with Button, and each has its own
    // name in the registry, so a new action on this screen needs its own Method line before it can
    // be called by name.
    Register<SaveBackupsScreen>(registry, "SaveBackupsScreen")
        .Field("screen", &SaveBackupsScreen::screen)
        .Field("rows", &SaveBackupsScreen::rows)
        .Field("emptyNotice", &SaveBackupsScreen::emptyNotice)
        .Field("statusText", &SaveBackupsScreen::statusText)
        .Field("statusIcon", &SaveBackupsScreen::statusIcon)
        .Field("doneSprite", &SaveBackupsScreen::doneSprite)
        .Field("problemSprite", &SaveBackupsScreen::problemSprite)
        .Field("restoreButton", &SaveBackupsScreen::restoreButton)
        .Field("sourceLabel", &SaveBackupsScreen::sourceLabel)
        .Field("titleText", &SaveBackupsScreen::titleText)
        .Field("confirmPanel", &SaveBackupsScreen::confirmPanel)
        .Field("confirmText", &SaveBackupsScreen::confirmText)
        .Field("damagedPanel", &SaveBackupsScreen::damagedPanel)
        .Field("damagedText", &SaveBackupsScreen::damagedText)
        .Field("damagedDetail", &SaveBackupsScreen::damagedDetail)
        .Field("popupAnimator", &SaveBackupsScreen::popupAnimator)
        .Field("doneColor", &SaveBackupsScreen::doneColor)
        .Field("problemColor", &SaveBackupsScreen::problemColor)
        .Method("ButtonOpen", &SaveBackupsScreen::ButtonOpen)
        .Method("ButtonClose", &SaveBackupsScreen::ButtonClose)
        .Method("ButtonSelect", &SaveBackupsScreen::ButtonSelect)
        .Method("ButtonRestore", &SaveBackupsScreen::ButtonRestore)
        .Method("ButtonImport", &SaveBackupsScreen::ButtonImport)
        .Method("ButtonExport", &SaveBackupsScreen::ButtonExport)
        .Method("ButtonConfirm", &SaveBackupsScreen::ButtonConfirm)
        .Method("ButtonCancel", &SaveBackupsScreen::ButtonCancel)
        .Method("ButtonRestoreNewest", &SaveBackupsScreen::ButtonRestoreNewest)
        .Method("ButtonStartAfresh", &SaveBackupsScreen::ButtonStartAfresh)
        .Method("ButtonOpenSaveFolder", &SaveBackupsScreen::ButtonOpenSaveFolder)
        .Method("ButtonSource", &SaveBackupsScreen::ButtonSource);
}

} // namespace bakery
