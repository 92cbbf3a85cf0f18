/*
 * Registers the progression components under the names that scene and template files use, tying
 * each name to a C++ field or method. It also defines how an EnablePair is read from JSON, which
 * the pairs of UpgradeEnable need; that specialization has to stand before the registration that
 * makes use of it. The strings are part of the data format: changing one breaks the files that
 * still use the old name, while a C++ member can be renamed without touching them.
 */
#include "progression/ProgressionTypes.h"

#include "kitchen/ProductPopupFields.h"
#include "platform/anim/Animator.h"
#include "platform/data/TypeBuilder.h"
#include "progression/NotifyAvailableUpgrades.h"
#include "progression/POPUP_EditItemPrice.h"
#include "progression/POPUP_LevelUp.h"
#include "progression/POPUP_NewRecipe.h"
#include "progression/UI_Level.h"
#include "progression/UpgradeBar.h"
#include "progression/UpgradeEnable.h"
#include "progression/UpgradeManager.h"
#include "bakery/GuideIndicator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/ScrollHelpers.h"

namespace bakery {

// {"enableObject": path, "necessaryUpgrade": hash name, "reverse": false}
template <>
struct FieldCodec<EnablePair> {
    // Writes only the keys that are present, so an entry without "reverse" keeps the false that
    // EnablePair starts with.
    static void Read(const nlohmann::json& j, EnablePair& out, LoadContext& ctx) {
        // The check comes before the loop because items() also accepts other JSON values: an array
        // would hand out its indices "0", "1" as keys, and each would be reported as an unknown
        // field instead of the one real mistake.
        if (!j.is_object()) {
            ctx.Fail(std::string("expected {\"enableObject\": .., \"necessaryUpgrade\": ..}, found ") +
                     JsonTypeName(j));
            return;
        }
        // Names must match exactly. A misspelt "revers" is reported rather than ignored, which
        // would leave the object shown at the wrong time with no hint why.
        for (const auto& [key, value] : j.items()) {
            if (key == "enableObject") FieldCodec<Ref<GameObject>>::Read(value, out.enableObject, ctx);
            else if (key == "necessaryUpgrade") FieldCodec<std::string>::Read(value, out.necessaryUpgrade, ctx);
            else if (key == "reverse") FieldCodec<bool>::Read(value, out.reverse, ctx);
            else ctx.Fail("unknown enable pair field \"" + key + "\"");
        }
        // Tested after the loop, since the keys may come in any order. An omitted name and an
        // empty one end up the same here, and both are reported.
        if (out.necessaryUpgrade.empty()) ctx.Fail("an enable pair needs its \"necessaryUpgrade\"");
    }
};

void RegisterProgressionTypes(TypeRegistry& registry) {
    // The member pointers are checked when the program is built, so a renamed member that is not
    // updated here does not compile. The quoted names have no such check, and a typing error in
    // one shows only when a file is loaded.
    Register<UpgradeEnable>(registry, "UpgradeEnable")
        .Field("pairs", &UpgradeEnable::pairs)
        .Field("scrollDefault", &UpgradeEnable::scrollDefault);

    // The complete, available and locked looks each take one background and a dark and a light
    // colour, so a further look needs three more entries here.
    Register<UpgradeBar>(registry, "UpgradeBar")
        .Field("BG_COMPLETE", &UpgradeBar::BG_COMPLETE)
        .Field("BG_AVAILABLE", &UpgradeBar::BG_AVAILABLE)
        .Field("BG_LOCKED", &UpgradeBar::BG_LOCKED)
        .Field("colorCompleteDark", &UpgradeBar::colorCompleteDark)
        .Field("colorCompleteLight", &UpgradeBar::colorCompleteLight)
        .Field("colorAvailableDark", &UpgradeBar::colorAvailableDark)
        .Field("colorAvailableLight", &UpgradeBar::colorAvailableLight)
        .Field("colorLockedDark", &UpgradeBar::colorLockedDark)
        .Field("colorLockedLight", &UpgradeBar::colorLockedLight)
        .Field("background", &UpgradeBar::background)
        .Field("icon", &UpgradeBar::icon)
        .Field("titleText", &UpgradeBar::titleText)
        .Field("descText", &UpgradeBar::descText)
        .Field("levelRequiredText", &UpgradeBar::levelRequiredText)
        .Field("completeText", &UpgradeBar::completeText)
        .Field("availableText", &UpgradeBar::availableText)
        .Field("unlockText", &UpgradeBar::unlockText)
        .Method("ButtonPress", &UpgradeBar::ButtonPress)
        .Method("ConfirmUnlock", &UpgradeBar::ConfirmUnlock);

    Register<UpgradeManager>(registry, "UpgradeManager")
        .Field("upgradeBarSelected", &UpgradeManager::upgradeBarSelected)
        .Field("upgradeBarLeft", &UpgradeManager::upgradeBarLeft)
        .Field("upgradeBarRight", &UpgradeManager::upgradeBarRight)
        .Field("objLeftArrow", &UpgradeManager::objLeftArrow)
        .Field("objRightArrow", &UpgradeManager::objRightArrow)
        .Field("guideFirstUpgrade", &UpgradeManager::guideFirstUpgrade)
        .Method("NextUpgrade", &UpgradeManager::NextUpgrade)
        .Method("PrevUpgrade", &UpgradeManager::PrevUpgrade);

    // The timer is left out on purpose of the data: OnEnable sets it each time, so a value from a
    // file would be overwritten.
    Register<NotifyAvailableUpgrades>(registry, "NotifyAvailableUpgrades")
        .Field("objNotify", &NotifyAvailableUpgrades::objNotify)
        .Field("notifyText", &NotifyAvailableUpgrades::notifyText);

    // The two snack fields hold hash names of upgrades, which SnackPlaceOpen looks up. A name that
    // matches no upgrade means the snacks of that place are not announced.
    Register<UI_Level>(registry, "UI_Level")
        .Field("levelText", &UI_Level::levelText)
        .Field("xpText", &UI_Level::xpText)
        .Field("xpBar", &UI_Level::xpBar)
        .Field("Popup_LevelUp", &UI_Level::Popup_LevelUp)
        .Field("Popup_NewRecipe", &UI_Level::Popup_NewRecipe)
        .Field("upgradeSnackFridge", &UI_Level::upgradeSnackFridge)
        .Field("upgradeSnackBasket", &UI_Level::upgradeSnackBasket)
        .Method("PressedRecipeCatchUp", &UI_Level::PressedRecipeCatchUp)
        .Method("PayForLevelUp", &UI_Level::PayForLevelUp)
        .Method("HideNewRecipe", &UI_Level::HideNewRecipe)
        .Method("CheckForAvailableSnacks", &UI_Level::CheckForAvailableSnacks);

    // The data name "TriggerCategorySelection" is bound to TriggerCategorySelectionAt, the variant
    // that takes a button path, because a file can hold text but no component pointer. The exit
    // event is registered as a field like the others.
    Register<POPUP_LevelUp>(registry, "POPUP_LevelUp")
        .Field("reachedText", &POPUP_LevelUp::reachedText)
        .Field("exitEvent", &POPUP_LevelUp::exitEvent)
        .Field("progressBar_Cake", &POPUP_LevelUp::progressBar_Cake)
        .Field("progressBar_Cookies", &POPUP_LevelUp::progressBar_Cookies)
        .Field("progressBar_Muffins", &POPUP_LevelUp::progressBar_Muffins)
        .Field("progressBar_Cupcakes", &POPUP_LevelUp::progressBar_Cupcakes)
        .Field("progressBar_Donuts", &POPUP_LevelUp::progressBar_Donuts)
        .Field("progressBar_Bread", &POPUP_LevelUp::progressBar_Bread)
        .Field("progressBar_Pies", &POPUP_LevelUp::progressBar_Pies)
        .Field("progressBar_Specialty", &POPUP_LevelUp::progressBar_Specialty)
        .Field("bgBar_Pies", &POPUP_LevelUp::bgBar_Pies)
        .Field("bgBar_Specialty", &POPUP_LevelUp::bgBar_Specialty)
        .Field("textOutline_Pies", &POPUP_LevelUp::textOutline_Pies)
        .Field("textOutline_Specialty", &POPUP_LevelUp::textOutline_Specialty)
        .Field("barBG_Regular", &POPUP_LevelUp::barBG_Regular)
        .Field("barProgress_Regular", &POPUP_LevelUp::barProgress_Regular)
        .Field("regularTextColor", &POPUP_LevelUp::regularTextColor)
        .Field("choiceText", &POPUP_LevelUp::choiceText)
        .Field("noStep", &POPUP_LevelUp::noStep)
        .Field("noStepText", &POPUP_LevelUp::noStepText)
        .Method("ButtonOkay", &POPUP_LevelUp::ButtonOkay)
        .Method("TriggerCategorySelection", &POPUP_LevelUp::TriggerCategorySelectionAt)
        .Method("HidePopup", &POPUP_LevelUp::HidePopup);

    // The builder is kept in a variable so that ProductFields can add the fields shared with the
    // price editor; the popup's own fields are then chained to what it returns.
    auto newRecipe = Register<POPUP_NewRecipe>(registry, "POPUP_NewRecipe");
    ProductFields(newRecipe)
        .Field("upgradeTypeText", &POPUP_NewRecipe::upgradeTypeText)
        .Field("sellsForText", &POPUP_NewRecipe::sellsForText);

    // The two start methods need StopAdjustingOffset beside them, as the offset goes on moving
    // while a control counts as held. At one cent per 0.1 s, a hold of one second is about ten
    // cents.
    auto editor = Register<POPUP_EditItemPrice>(registry, "POPUP_EditItemPrice");
    ProductFields(editor)
        .Field("batchPriceText", &POPUP_EditItemPrice::batchPriceText)
        .Field("eachPriceText", &POPUP_EditItemPrice::eachPriceText)
        .Field("ingredientCostText", &POPUP_EditItemPrice::ingredientCostText)
        .Field("profitText", &POPUP_EditItemPrice::profitText)
        .Method("StartIncreaseOffset", &POPUP_EditItemPrice::StartIncreaseOffset)
        .Method("StartDecreaseOffset", &POPUP_EditItemPrice::StartDecreaseOffset)
        .Method("StopAdjustingOffset", &POPUP_EditItemPrice::StopAdjustingOffset);
}

} // namespace bakery
