/*
 * Binds the shop floor's component classes to the text names that scene and template files use for
 * them. Each Register call opens one type, and the chained calls add its fields and methods as
 * pairs of a string and a member pointer. The strings are a contract with those files: a member
 * can be renamed freely in C++ as long as its string stays the same. Taking member pointers needs
 * the full class definitions, which is why the components' own headers are included.
 */
#include "bakery/BakeryTypes.h"

#include "bakery/BUTTON_Restock.h"
#include "bakery/GuideIndicator.h"
#include "bakery/Slot.h"
#include "bakery/SlotManager.h"
#include "bakery/SlotObject.h"
#include "bakery/SnackBar.h"
#include "bakery/SnackManager.h"
#include "bakery/TipJar.h"
#include "bakery/TreeLemon.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/data/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/ScrollHelpers.h"

namespace bakery {

// Fills the registry that the caller passes in and keeps nothing itself. A new component has to be
// added here, or to the counter's part, before a file can name it, and a new field needs its own
// line in the chain.
void RegisterBakeryTypes(TypeRegistry& registry) {
    // TriggerComplete is overloaded, so each cast picks one version; a bare member pointer would
    // be ambiguous. The version that takes a string gets a name of its own, TriggerCompleteHash,
    // which keeps the two apart for the files.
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
    // The counter's types are added from here, so one call to RegisterBakeryTypes covers both
    // parts.
    RegisterCounterTypes(registry);

    // The seven money fields are separate entries and not a list, so an eighth would need a new
    // member and a new line here.
    Register<TipJar>(registry, "TipJar")
        .Field("tipMoneyText", &TipJar::tipMoneyText)
        .Field("changedByText", &TipJar::changedByText)
        .Field("spinner", &TipJar::spinner)
        .Field("sign", &TipJar::sign)
        .Field("moneyImage", &TipJar::moneyImage)
        .Field("money1", &TipJar::money1)
        .Field("money2", &TipJar::money2)
        .Field("money3", &TipJar::money3)
        .Field("money4", &TipJar::money4)
        .Field("money5", &TipJar::money5)
        .Field("money6", &TipJar::money6)
        .Field("money7", &TipJar::money7)
        .Field("audioCoinsInJar", &TipJar::audioCoinsInJar)
        .Method("CollectTips", &TipJar::CollectTips)
        .Method("FinishedLoadingData", &TipJar::FinishedLoadingData)
        .Method("StopPendingDelays", &TipJar::StopPendingDelays);

    // The two tree fields and the image are set from data; CollectLemons is the one method a file
    // can name.
    Register<TreeLemon>(registry, "TreeLemon")
        .Field("treeNormal", &TreeLemon::treeNormal)
        .Field("treeLemons", &TreeLemon::treeLemons)
        .Field("treeImage", &TreeLemon::treeImage)
        .Method("CollectLemons", &TreeLemon::CollectLemons);

    // Only the slot comes from data. The child is found in Awake and the timer is running state,
    // so neither is registered.
    Register<BUTTON_Restock>(registry, "BUTTON_Restock")
        .Field("slot", &BUTTON_Restock::slot)
        .Method("ButtonPress", &BUTTON_Restock::ButtonPress);

    // Init has no entry because it needs a slot: BUTTON_Restock calls it from code. The methods
    // listed here are the ones that files can name.
    Register<SnackManager>(registry, "SnackManager")
        .Field("animatorWindow", &SnackManager::animatorWindow)
        .Field("animatorFade", &SnackManager::animatorFade)
        .Field("snackBarSelected", &SnackManager::snackBarSelected)
        .Field("snackBarLeft", &SnackManager::snackBarLeft)
        .Field("snackBarRight", &SnackManager::snackBarRight)
        .Field("objLeftArrow", &SnackManager::objLeftArrow)
        .Field("objRightArrow", &SnackManager::objRightArrow)
        .Method("NextSnack", &SnackManager::NextSnack)
        .Method("PrevSnack", &SnackManager::PrevSnack)
        .Method("CloseWindow", &SnackManager::CloseWindow)
        .Method("HideWindow", &SnackManager::HideWindow);

    // Strings repeat the member names letter for letter, capitals included, so the mixed styles
    // must be kept in the files as well.
    Register<SnackBar>(registry, "SnackBar")
        .Field("BG_AVAILABLE", &SnackBar::BG_AVAILABLE)
        .Field("BG_LOCKED", &SnackBar::BG_LOCKED)
        .Field("colorAvailableLight", &SnackBar::colorAvailableLight)
        .Field("colorAvailableDark", &SnackBar::colorAvailableDark)
        .Field("colorLockedLight", &SnackBar::colorLockedLight)
        .Field("colorLockedDark", &SnackBar::colorLockedDark)
        .Field("background", &SnackBar::background)
        .Field("icon", &SnackBar::icon)
        .Field("titleText", &SnackBar::titleText)
        .Field("descText", &SnackBar::descText)
        .Field("levelRequiredText", &SnackBar::levelRequiredText)
        .Field("completeText", &SnackBar::completeText)
        .Field("availableText", &SnackBar::availableText)
        .Field("unlockText", &SnackBar::unlockText)
        .Method("ButtonPress", &SnackBar::ButtonPress)
        .Method("ConfirmRestock", &SnackBar::ConfirmRestock);

    // SlotManager is also what Customer asks, through the game controller, whether an item is on a
    // shelf.
    Register<SlotManager>(registry, "SlotManager")
        .Field("scrollDefault", &SlotManager::scrollDefault)
        .Field("centerObject", &SlotManager::centerObject)
        .Method("SortSlots", &SlotManager::SortSlots)
        .Method("ClearOrder", &SlotManager::ClearOrder);
    // Here a string and its member differ: files say "preferredItem" while the value is stored in
    // preferredItemHash. Changing the string to match the member would cut the link to existing
    // data.
    Register<Slot>(registry, "Slot")
        .Field("slotType", &Slot::slotType)
        .Field("ignorePreferredItem", &Slot::ignorePreferredItem)
        .Field("preferredItem", &Slot::preferredItemHash)
        .Field("savePreferredID", &Slot::savePreferredID)
        .Method("ClearSlot", &Slot::ClearSlot);
    // A slot object's own press handler is registered separately from ClearSlot on the slot that
    // holds it.
    Register<SlotObject>(registry, "SlotObject")
        .Field("quantityText", &SlotObject::quantityText)
        .Field("objSelectArrow", &SlotObject::objSelectArrow)
        .Field("displayObjects", &SlotObject::displayObjects)
        .Field("fadeGroup", &SlotObject::fadeGroup)
        .Method("ButtonPress", &SlotObject::ButtonPress);
}

} // namespace bakery
