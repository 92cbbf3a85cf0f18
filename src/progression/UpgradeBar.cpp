/*
 * Draws one upgrade card from the upgrade's current state and carries a press through to a
 * purchase. Init picks one of three looks and keeps the upgrade; ButtonPress tests the same states
 * in the same order, then prerequisites and money, and answers with a message or a buy question.
 * That question's action and ConfirmUnlock both end in Buy, which tests ownership and money again,
 * since either can change while a question waits. Only Buy takes money, and it ends by entering
 * the current game state again.
 */
#include "progression/UpgradeBar.h"

#include "bakery/SlotManager.h"
#include "catalog/Upgrade.h"
#include "core/GameController.h"
#include "core/PopupRequest.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShowHide.h"
#include "progression/UpgradeManager.h"
#include "ui/SoundManager.h"

namespace bakery {
namespace {

void Paint(const Ref<Label>& label, const Color& color) {
    if (Label* l = label.Get()) l->SetColor(color);
}

void Tell(const std::string& title, const std::string& text, const std::string& icon) {
    PopupMessage(title, text, icon);
}

void NotEnoughMoney(const Upgrade& upgrade) {
    if (GameController* game = GameController::SharedInstance())
        game->PopupNotEnoughMoney(upgrade.basePrice, "to purchase this upgrade.");
}

// Without a game controller the player counts as level 1, so upgrades that need a higher level
// show as locked.
int32_t PlayerLevel() {
    const GameController* game = GameController::SharedInstance();
    return game ? game->playerLevel.level : 1;
}

} // namespace

// Null clears the selection, so a later press only plays its sound, and leaves the three state
// labels hidden.
void UpgradeBar::Init(const Upgrade* upgrade) {
    selectedUpgrade = upgrade;
    // The card is filled again for other upgrades and each branch below shows just its own label,
    // so all three start hidden.
    SetShown(completeText, false);
    SetShown(availableText, false);
    SetShown(unlockText, false);
    if (!upgrade) return;
    if (Label* l = titleText.Get()) l->SetText(upgrade->upgradeName);
    if (Label* l = descText.Get()) l->SetText(upgrade->upgradeDesc);
    if (Label* l = levelRequiredText.Get()) l->SetText("LEVEL " + std::to_string(upgrade->minLevel));

    const std::string* sprite = &BG_AVAILABLE;
    const Color* light = &colorAvailableLight;
    const Color* dark = &colorAvailableDark;
    // Ownership comes before the level test: a bought upgrade shows as complete even when the
    // player is below its minLevel. Otherwise, with minLevel 5, a level 4 player sees the locked
    // look and a level 5 player sees the price.
    if (upgrade->isUnlocked()) {
        sprite = &BG_COMPLETE, light = &colorCompleteLight, dark = &colorCompleteDark;
        SetShown(completeText, true);
    } else if (PlayerLevel() < upgrade->minLevel) {
        sprite = &BG_LOCKED, light = &colorLockedLight, dark = &colorLockedDark;
        SetShown(unlockText, true);
        if (Label* l = unlockText.Get()) l->SetText("AVAILABLE AT LEVEL " + std::to_string(upgrade->minLevel));
    } else {
        SetShown(availableText, true);
        if (Label* l = availableText.Get()) l->SetText(upgrade->basePrice.getMoneyString(false));
    }
    if (Image* b = background.Get()) b->sprite = *sprite;
    Paint(titleText, *light);
    Paint(descText, *dark);
    Paint(levelRequiredText, *dark);
    if (Image* i = icon.Get()) i->sprite = upgrade->icon;
}

void UpgradeBar::ButtonPress() {
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("button");
    const Upgrade* upgrade = selectedUpgrade;
    GameController* game = GameController::SharedInstance();
    if (!upgrade || !game) return;
    if (upgrade->isUnlocked())
        return Tell(upgrade->upgradeName, "(" + upgrade->upgradeDesc + ") has already been unlocked\n", upgrade->icon);
    if (PlayerLevel() < upgrade->minLevel)
        return Tell(upgrade->upgradeName,
                    upgrade->upgradeDesc + "\n\nRequires Level " + std::to_string(upgrade->minLevel) + "\n",
                    upgrade->icon);
    // Missing prerequisites show up only on a press; the card itself still looks available and
    // shows its price.
    if (!upgrade->hasPrerequisites()) {
        std::string text = "You need to unlock these first:\n\n";
        for (const Upgrade* u : upgrade->prerequisiteUpgrades)
            if (u) text += "* " + u->upgradeName + "\n";
        return Tell("", text, upgrade->icon);
    }
    if (!game->playerMoney.canAfford(upgrade->basePrice)) return NotEnoughMoney(*upgrade);
    // Nothing is charged here. The action holds a copy of the pointer and not the card, so the
    // upgrade object has to outlive the open question.
    RequestPopup({.buttonThemeL = PopupButtonTheme::Normal,
                  .buttonThemeR = PopupButtonTheme::Green,
                  .textButtonL = "CANCEL",
                  .textButtonR = "BUY",
                  .actionButtonR = [upgrade] { Buy(upgrade); },
                  .textTitle = upgrade->upgradeName,
                  .mainText = upgrade->upgradeDesc + "\n\nCost to Unlock: " + upgrade->basePrice.getMoneyString(false),
                  .icon = upgrade->icon});
}

// Buys whatever the card holds at the moment of the call; Buy copes with a null selection.
void UpgradeBar::ConfirmUnlock() { Buy(selectedUpgrade); }

void UpgradeBar::Buy(const Upgrade* upgrade) {
    GameController* game = GameController::SharedInstance();
    if (!upgrade || !game) return;
    // A second confirmation for the same upgrade stops here, ahead of the money test, so it brings
    // neither a charge nor a not-enough-money popup.
    if (upgrade->isUnlocked()) {
        Log::Info("Upgrade already unlocked: " + upgrade->upgradeName);
        return;
    }
    if (!game->playerMoney.canAfford(upgrade->basePrice)) return NotEnoughMoney(*upgrade);
    game->playerMoney.takeMoney(upgrade->basePrice);
    // The unlock has to precede the browser refresh and the state re-entry below, so that both
    // work with the upgrade already owned.
    upgrade->Unlock(true);
    if (UpgradeManager* manager = UpgradeManager::SharedInstance()) manager->Refresh(upgrade->hashName);
    game->Print("Unlocking Upgrade: " + upgrade->upgradeName);
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("sell");
    // A shelf upgrade brings slots the shelves have not sorted in yet.
    SlotManager::reSortSlots = true;
    // Entering the state again re-runs every enabler of the screen with the new upgrade.
    GameController::EnterStateAgain();
}

} // namespace bakery
