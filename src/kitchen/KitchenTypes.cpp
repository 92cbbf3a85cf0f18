/*
 * Registers the kitchen's component types with the TypeRegistry under the names that scene and
 * template files use, and ties each listed field and method name to a member. RegisterKitchenTypes
 * is the entry point and calls RegisterCookbookTypes for the recipe side; a separate codec reads
 * tab connections, which are JSON objects. The quoted names are a contract with those files: a
 * renamed C++ member stops the build until its pointer is corrected, but a changed string still
 * compiles and no longer matches what the files say.
 */
#include "kitchen/KitchenTypes.h"

#include "kitchen/IngredientBar.h"
#include "kitchen/Oven.h"
#include "kitchen/POPUP_CookBook.h"
#include "kitchen/POPUP_CurrentlyBaking.h"
#include "kitchen/POPUP_FromOvenToBakery.h"
#include "kitchen/POPUP_IngredientShop.h"
#include "kitchen/ProductPopupFields.h"
#include "kitchen/RecipeBar.h"
#include "kitchen/RecipeCategoryButton.h"
#include "kitchen/RecipeList.h"
#include "kitchen/TabButton.h"
#include "kitchen/TabController.h"
#include "kitchen/UI_OvenStatusIndicator.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/data/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "bakery/GuideIndicator.h"

namespace bakery {

// {"tabButton": path, "category": "Cookie"}
template <>
struct FieldCodec<TabConnection> {
    // Reads one connection into out. Keys that are absent leave their member as it was, so a
    // partial object keeps the earlier values. As an explicit specialization it must be declared
    // before any code that would instantiate FieldCodec<TabConnection>, so it stays above the
    // register functions.
    static void Read(const nlohmann::json& j, TabConnection& out, LoadContext& ctx) {
        // Any other JSON kind, an array or a bare path for instance, is reported with the kind
        // found, and out is not touched.
        if (!j.is_object()) {
            ctx.Fail(std::string("expected {\"tabButton\": .., \"category\": ..}, found ") + JsonTypeName(j));
            return;
        }
        // The two keys are independent, so their order in the object does not matter.
        for (const auto& [key, value] : j.items()) {
            if (key == "tabButton") FieldCodec<Ref<TabButton>>::Read(value, out.tabButton, ctx);
            else if (key == "category") FieldCodec<BakedItem::Categories>::Read(value, out.category, ctx);
            else ctx.Fail("unknown tab connection field \"" + key + "\"");
        }
    }
};

namespace {

// Covers the cookbook popup with its recipe list, rows, category buttons and tabs. It sits in the
// unnamed namespace, so other sources reach it only through RegisterKitchenTypes.
void RegisterCookbookTypes(TypeRegistry& registry) {
    // The builder needs a name here because ProductFields takes it first and the chain goes on
    // from what that returns. The static selectedOven and ui_update_code are not listed: Oven and
    // IngredientBar write them from code.
    auto book = Register<POPUP_CookBook>(registry, "POPUP_CookBook");
    ProductFields(book)
        .Field("bakeTimeText", &POPUP_CookBook::bakeTimeText)
        .Field("bakeTimeScaleText", &POPUP_CookBook::bakeTimeScaleText)
        .Field("experienceText", &POPUP_CookBook::experienceText)
        .Field("ingredientBarTemplate", &POPUP_CookBook::ingredientBarTemplate)
        .Field("ingredientsScrollRect", &POPUP_CookBook::ingredientsScrollRect)
        .Field("buttonReadyToBake", &POPUP_CookBook::buttonReadyToBake)
        .Field("buttonNotReadyToBake", &POPUP_CookBook::buttonNotReadyToBake)
        .Field("guideIngredients", &POPUP_CookBook::guideIngredients)
        .Method("ButtonBakeSelected", &POPUP_CookBook::ButtonBakeSelected)
        .Method("ButtonNotReady", &POPUP_CookBook::ButtonNotReady)
        .Method("DisableTabFilters", &POPUP_CookBook::DisableTabFilters);

    Register<RecipeList>(registry, "RecipeList")
        .Field("category", &RecipeList::category)
        .Field("recipeBarTemplate", &RecipeList::recipeBarTemplate)
        .Field("placeholderTemplate", &RecipeList::placeholderTemplate)
        .Field("scrollRect", &RecipeList::scrollRect)
        .Field("noRecipesMessage", &RecipeList::noRecipesMessage);

    Register<RecipeBar>(registry, "RecipeBar")
        .Field("enabledStarSprite", &RecipeBar::enabledStarSprite)
        .Field("disabledStarSprite", &RecipeBar::disabledStarSprite)
        .Field("BG_Unselected", &RecipeBar::BG_Unselected)
        .Field("BG_Selected", &RecipeBar::BG_Selected)
        .Field("icon", &RecipeBar::icon)
        .Field("titleText", &RecipeBar::titleText)
        .Field("star1", &RecipeBar::star1)
        .Field("star2", &RecipeBar::star2)
        .Field("star3", &RecipeBar::star3)
        .Field("priceText", &RecipeBar::priceText)
        .Field("eachText", &RecipeBar::eachText)
        .Field("quantityStockedText", &RecipeBar::quantityStockedText)
        .Method("ButtonPress", &RecipeBar::ButtonPress);

    // OnPressEvent is registered as a field, like category, while ButtonPress is registered as a
    // method.
    Register<RecipeCategoryButton>(registry, "RecipeCategoryButton")
        .Field("category", &RecipeCategoryButton::category)
        .Field("OnPressEvent", &RecipeCategoryButton::OnPressEvent)
        .Method("ButtonPress", &RecipeCategoryButton::ButtonPress);

    Register<TabButton>(registry, "TabButton")
        .Field("animator", &TabButton::animator)
        .Method("ButtonPress", &TabButton::ButtonPress)
        .Method("ButtonSound", &TabButton::ButtonSound);

    // Entries of tabConnections have the tabButton and category shape read by the codec above.
    Register<TabController>(registry, "TabController")
        .Field("recipeList", &TabController::recipeList)
        .Field("tabConnections", &TabController::tabConnections)
        .Method("TriggerUpdate", &TabController::TriggerUpdate);
}

} // namespace

// Adding a component to the kitchen takes a Register call here or in the cookbook helper; a new
// field or method of a listed type also needs its own line before files can name it.
void RegisterKitchenTypes(TypeRegistry& registry) {
    // buttonOvenDoor is not listed, since Oven::Awake looks for the Button on its own object when
    // none is set. The batch and its remaining time are not listed either: they come from the
    // saved game, not from scene files.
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
        .Method("TrashBatch", &Oven::TrashBatch)
        .Method("SpeedUpOven", &Oven::SpeedUpOven);

    Register<UI_OvenStatusIndicator>(registry, "UI_OvenStatusIndicator")
        .Field("OvenReady", &UI_OvenStatusIndicator::OvenReady)
        .Field("OvenBaking", &UI_OvenStatusIndicator::OvenBaking)
        .Field("OvenAvailable", &UI_OvenStatusIndicator::OvenAvailable)
        .Field("OvenLocked", &UI_OvenStatusIndicator::OvenLocked)
        .Field("indicators", &UI_OvenStatusIndicator::indicators);

    // Shares the product fields with the cookbook and the from-oven popup, so a change in
    // ProductFields reaches all three. Oven::SelectOven opens this one while seconds remain.
    auto baking = Register<POPUP_CurrentlyBaking>(registry, "POPUP_CurrentlyBaking");
    ProductFields(baking)
        .Field("bakeTimeText", &POPUP_CurrentlyBaking::bakeTimeText)
        .Field("bakeTimeScaleText", &POPUP_CurrentlyBaking::bakeTimeScaleText)
        .Field("timerText", &POPUP_CurrentlyBaking::timerText)
        .Method("ButtonTrashBatch", &POPUP_CurrentlyBaking::ButtonTrashBatch)
        .Method("ConfirmBatchDelete", &POPUP_CurrentlyBaking::ConfirmBatchDelete);

    // Opened by Oven::SelectOven once the batch is ready.
    auto move = Register<POPUP_FromOvenToBakery>(registry, "POPUP_FromOvenToBakery");
    ProductFields(move)
        .Field("sellsForText", &POPUP_FromOvenToBakery::sellsForText)
        .Field("experienceText", &POPUP_FromOvenToBakery::experienceText)
        .Method("ButtonMoveToBakery", &POPUP_FromOvenToBakery::ButtonMoveToBakery);

    // No ProductFields here: this popup sells ingredients and lists its own icon and titleText.
    // Gold and platinum each have a savings field and a pair of buy and no-member objects; the
    // regular option has neither.
    auto shop = Register<POPUP_IngredientShop>(registry, "POPUP_IngredientShop");
    shop.Field("icon", &POPUP_IngredientShop::icon)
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

    // Without this call the six cookbook types, from POPUP_CookBook to TabController, would stay
    // unregistered.
    RegisterCookbookTypes(registry);

    // currentIngredientItem is left out because IngredientBar::Init sets it at run time. Init also
    // picks one of the two progress sprites for the needed bar, depending on whether the stock is
    // enough.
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
