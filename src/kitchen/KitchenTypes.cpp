#include "kitchen/KitchenTypes.h"

#include "kitchen/IngredientBar.h"
#include "kitchen/Oven.h"
#include "kitchen/POPUP_CurrentlyBaking.h"
#include "kitchen/POPUP_FromOvenToBakery.h"
#include "kitchen/POPUP_IngredientShop.h"
#include "kitchen/ProductPopupFields.h"
#include "kitchen/UI_OvenStatusIndicator.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/data/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {

void RegisterKitchenTypes(TypeRegistry& registry) {
    Register<Oven>(registry, "Oven")
        .Field("ovenID", &Oven::ovenID)
        .Field("audioOvenStart", &Oven::audioOvenStart)
        .Field("audioOvenLoop", &Oven::audioOvenLoop)
        .Field("audioOvenEnd", &Oven::audioOvenEnd)
        .Field("ovenLight", &Oven::ovenLight)
        .Field("UIBubble", &Oven::UIBubble)
        .Field("uiBubbleIcon", &Oven::uiBubbleIcon)
        .Field("uiBubbleText", &Oven::uiBubbleText)
        .Method("SelectOven", &Oven::SelectOven)
        .Method("StartBakingHash", &Oven::StartBakingHash)
        .Method("TrashBatch", &Oven::TrashBatch)
        .Method("SpeedUpOven", &Oven::SpeedUpOven);

    Register<UI_OvenStatusIndicator>(registry, "UI_OvenStatusIndicator")
        .Field("OvenReady", &UI_OvenStatusIndicator::OvenReady)
        .Field("OvenBaking", &UI_OvenStatusIndicator::OvenBaking)
        .Field("OvenAvailable", &UI_OvenStatusIndicator::OvenAvailable)
        .Field("OvenLocked", &UI_OvenStatusIndicator::OvenLocked)
        .Field("indicators", &UI_OvenStatusIndicator::indicators);

    auto baking = Register<POPUP_CurrentlyBaking>(registry, "POPUP_CurrentlyBaking");
    ProductFields(baking)
        .Field("bakeTimeText", &POPUP_CurrentlyBaking::bakeTimeText)
        .Field("bakeTimeScaleText", &POPUP_CurrentlyBaking::bakeTimeScaleText)
        .Field("timerText", &POPUP_CurrentlyBaking::timerText)
        .Method("ButtonTrashBatch", &POPUP_CurrentlyBaking::ButtonTrashBatch)
        .Method("ConfirmBatchDelete", &POPUP_CurrentlyBaking::ConfirmBatchDelete);

    auto move = Register<POPUP_FromOvenToBakery>(registry, "POPUP_FromOvenToBakery");
    ProductFields(move)
        .Field("sellsForText", &POPUP_FromOvenToBakery::sellsForText)
        .Field("experienceText", &POPUP_FromOvenToBakery::experienceText)
        .Method("ButtonMoveToBakery", &POPUP_FromOvenToBakery::ButtonMoveToBakery);

    auto shop = Register<POPUP_IngredientShop>(registry, "POPUP_IngredientShop");
    shop
        .Field("icon", &POPUP_IngredientShop::icon)
        .Field("titleText", &POPUP_IngredientShop::titleText)
        .Field("quantityText", &POPUP_IngredientShop::quantityText)
        .Field("fadeAnimator", &POPUP_IngredientShop::fadeAnimator)
        .Field("popupAnimator", &POPUP_IngredientShop::popupAnimator)
        .Field("regularOptionTitle", &POPUP_IngredientShop::regularOptionTitle)
        .Field("regularOptionQuantity", &POPUP_IngredientShop::regularOptionQuantity)
        .Field("regularOptionPricePer", &POPUP_IngredientShop::regularOptionPricePer)
        .Field("regularOptionPer", &POPUP_IngredientShop::regularOptionPer)
        .Field("regularOptionTotalPrice", &POPUP_IngredientShop::regularOptionTotalPrice)
        .Field("goldOptionTitle", &POPUP_IngredientShop::goldOptionTitle)
        .Field("goldOptionQuantity", &POPUP_IngredientShop::goldOptionQuantity)
        .Field("goldOptionPricePer", &POPUP_IngredientShop::goldOptionPricePer)
        .Field("goldOptionPer", &POPUP_IngredientShop::goldOptionPer)
        .Field("goldOptionTotalPrice", &POPUP_IngredientShop::goldOptionTotalPrice)
        .Field("goldOptionSavings", &POPUP_IngredientShop::goldOptionSavings)
        .Field("platinumOptionTitle", &POPUP_IngredientShop::platinumOptionTitle)
        .Field("platinumOptionQuantity", &POPUP_IngredientShop::platinumOptionQuantity)
        .Field("platinumOptionPricePer", &POPUP_IngredientShop::platinumOptionPricePer)
        .Field("platinumOptionPer", &POPUP_IngredientShop::platinumOptionPer)
        .Field("platinumOptionTotalPrice", &POPUP_IngredientShop::platinumOptionTotalPrice)
        .Field("platinumOptionSavings", &POPUP_IngredientShop::platinumOptionSavings)
        .Field("objBtnGoldBuy", &POPUP_IngredientShop::objBtnGoldBuy)
        .Field("objBtnGoldNoMember", &POPUP_IngredientShop::objBtnGoldNoMember)
        .Field("objBtnPlatinumBuy", &POPUP_IngredientShop::objBtnPlatinumBuy)
        .Field("objBtnPlatinumNoMember", &POPUP_IngredientShop::objBtnPlatinumNoMember)
        .Method("ButtonRegularBuy", &POPUP_IngredientShop::ButtonRegularBuy)
        .Method("ButtonGoldBuy", &POPUP_IngredientShop::ButtonGoldBuy)
        .Method("ButtonPlatinumBuy", &POPUP_IngredientShop::ButtonPlatinumBuy)
        .Method("ButtonNoGold", &POPUP_IngredientShop::ButtonNoGold)
        .Method("ButtonNoPlatinum", &POPUP_IngredientShop::ButtonNoPlatinum)
        .Method("ButtonClosePopup", &POPUP_IngredientShop::ButtonClosePopup)
        .Method("HidePopup", &POPUP_IngredientShop::HidePopup);

    Register<IngredientBar>(registry, "IngredientBar")
        .Field("spriteProgressNotEnough", &IngredientBar::spriteProgressNotEnough)
        .Field("spriteProgressNormal", &IngredientBar::spriteProgressNormal)
        .Field("ingredientNameText", &IngredientBar::ingredientNameText)
        .Field("icon", &IngredientBar::icon)
        .Field("objCross", &IngredientBar::objCross)
        .Field("objCheck", &IngredientBar::objCheck)
        .Field("progressBarTotalQuantity", &IngredientBar::progressBarTotalQuantity)
        .Field("progressBarQuantityNeeded", &IngredientBar::progressBarQuantityNeeded)
        .Field("quantityText", &IngredientBar::quantityText)
        .Method("ButtonPress", &IngredientBar::ButtonPress);
}

} // namespace bakery
