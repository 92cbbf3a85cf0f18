#include "progression/ProgressionTypes.h"

#include "platform/data/TypeBuilder.h"
#include "progression/NotifyAvailableUpgrades.h"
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
    static void Read(const nlohmann::json& j, EnablePair& out, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail(std::string("expected {\"enableObject\": .., \"necessaryUpgrade\": ..}, found ") + JsonTypeName(j));
            return;
        }
        for (const auto& [key, value] : j.items()) {
            if (key == "enableObject") FieldCodec<Ref<GameObject>>::Read(value, out.enableObject, ctx);
            else if (key == "necessaryUpgrade") FieldCodec<std::string>::Read(value, out.necessaryUpgrade, ctx);
            else if (key == "reverse") FieldCodec<bool>::Read(value, out.reverse, ctx);
            else ctx.Fail("unknown enable pair field \"" + key + "\"");
        }
        if (out.necessaryUpgrade.empty()) ctx.Fail("an enable pair needs its \"necessaryUpgrade\"");
    }
};

void RegisterProgressionTypes(TypeRegistry& registry) {
    Register<UpgradeEnable>(registry, "UpgradeEnable")
        .Field("pairs", &UpgradeEnable::pairs)
        .Field("scrollDefault", &UpgradeEnable::scrollDefault);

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

    Register<NotifyAvailableUpgrades>(registry, "NotifyAvailableUpgrades")
        .Field("objNotify", &NotifyAvailableUpgrades::objNotify)
        .Field("notifyText", &NotifyAvailableUpgrades::notifyText);
}

} // namespace bakery
