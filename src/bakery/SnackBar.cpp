/*
 * Fills one card of the snack chooser and carries out the purchase it offers. Init paints the card
 * as locked or available; ButtonPress then explains a locked snack, reports missing money or asks
 * for confirmation, and the BUY button leads to Buy. The answer can come much later than the
 * question, so Buy checks the chooser's showing number and the money again. It then adds the pack,
 * takes the price, records the snack as the slot's preference and closes the chooser.
 */
#include "bakery/SnackBar.h"

#include <functional>
#include <memory>
#include <utility>

#include "bakery/Slot.h"
#include "bakery/SnackManager.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventoryItem.h"
#include "catalog/InventorySystem.h"
#include "catalog/SnackItem.h"
#include "core/GameController.h"
#include "core/GamePrefs.h"
#include "core/PopupRequest.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/SoundManager.h"

namespace bakery {
namespace {

constexpr const char* NOT_ENOUGH_END = "to purchase this upgrade.";

// Reaching the level is enough: at level 5 a snack with minLevel 5 is open. Without a game
// controller the player counts as level 1.
bool Locked(const SnackItem& snack) {
    const GameController* game = GameController::SharedInstance();
    return (game ? game->playerLevel.level : 1) < snack.minLevel;
}

void Write(const Ref<Label>& label, const std::string& text, const Color& color) {
    if (Label* l = label.Get()) {
        l->SetText(text);
        l->SetColor(color);
    }
}

// A null text hides the label's object and leaves the old text in it; a non-null one shows the
// object and replaces the text.
void Reveal(const Ref<Label>& label, const std::string* text) {
    Label* l = label.Get();
    if (!l) return;
    l->GetGameObject()->SetActive(text != nullptr);
    if (text) l->SetText(*text);
}

// The chooser's questions and notes all show the snack's name and picture.
void Ask(const SnackItem& snack, const std::string& text, std::function<void()> onBuy) {
    // Without onBuy the popup is a plain note with a single OKAY on the right. With it, that
    // button turns into BUY and a CANCEL with no action joins it on the left.
    PopupRequest request;
    request.buttonThemeR = PopupButtonTheme::Normal;
    request.textButtonR = "OKAY";
    if (onBuy) {
        request.buttonThemeL = PopupButtonTheme::Normal;
        request.textButtonL = "CANCEL";
        request.buttonThemeR = PopupButtonTheme::Green;
        request.textButtonR = "BUY";
        request.actionButtonR = std::move(onBuy);
    }
    request.textTitle = snack.itemName;
    request.mainText = text;
    request.icon = snack.icon;
    RequestPopup(std::move(request));
}

void PlaySound(const char* name) {
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound(name);
}

} // namespace

std::string SnackBar::PackText(const SnackItem& snack) { return "Pack of " + std::to_string(snack.stackLimit); }

void SnackBar::Init(const SnackItem* snack) {
    // Stored even when null, so that ButtonPress on a card without a snack stops after its sound.
    selectedSnackItem = snack;
    // Cards are filled again as the carousel moves, so what the previous snack revealed is hidden
    // first; below, either the unlock note or the price comes back, not both.
    Reveal(completeText, nullptr);
    Reveal(availableText, nullptr);
    Reveal(unlockText, nullptr);
    if (!snack) return;
    const bool locked = Locked(*snack);
    const Color& light = locked ? colorLockedLight : colorAvailableLight;
    const Color& dark = locked ? colorLockedDark : colorAvailableDark;
    Write(titleText, snack->itemName, light);
    Write(descText, snack->snackDesc() + "\n\n" + PackText(*snack), dark);
    Write(levelRequiredText, "LEVEL " + std::to_string(snack->minLevel), dark);
    if (locked) {
        const std::string text = "AVAILABLE AT LEVEL " + std::to_string(snack->minLevel);
        Reveal(unlockText, &text);
    } else {
        const std::string price = snack->restockPrice.getMoneyString(false);
        Reveal(availableText, &price);
    }
    if (Image* b = background.Get()) b->sprite = locked ? BG_LOCKED : BG_AVAILABLE;
    if (Image* i = icon.Get()) i->sprite = snack->icon;
}

void SnackBar::ButtonPress() {
    PlaySound("button");
    const SnackItem* snack = selectedSnackItem;
    GameController* game = GameController::SharedInstance();
    if (!snack || !game) return;
    // The lock is tested before the money, so a locked snack gets its level note even when the
    // player could not pay for it.
    if (Locked(*snack)) {
        Ask(*snack, snack->snackDesc() + "\n\nRequires Level " + std::to_string(snack->minLevel) + "\n", nullptr);
        return;
    }
    if (!game->playerMoney.canAfford(snack->restockPrice)) {
        game->PopupNotEnoughMoney(snack->restockPrice, NOT_ENOUGH_END);
        return;
    }
    // Taken at the time of the tap. If the chooser is opened again before the popup is answered,
    // the number no longer matches and Buy refuses the old offer.
    const SnackManager* manager = game->snackManager.Get();
    const uint32_t showing = manager ? manager->Showing() : 0;
    // The callback holds the snack and the number but not the card, which may show another snack
    // or be gone by then. The snack itself must outlive the popup.
    Ask(*snack, snack->snackDesc() + "\n\n" + PackText(*snack) + ":\n" + snack->restockPrice.getMoneyString(false),
        [snack, showing] { Buy(snack, showing); });
}

// Buys without asking, under the number that is current at the moment of the call.
void SnackBar::ConfirmRestock() {
    const GameController* game = GameController::SharedInstance();
    const SnackManager* manager = game ? game->snackManager.Get() : nullptr;
    Buy(selectedSnackItem, manager ? manager->Showing() : 0);
}

void SnackBar::Buy(const SnackItem* snack, uint32_t showing) {
    GameController* game = GameController::SharedInstance();
    SnackManager* manager = game ? game->snackManager.Get() : nullptr;
    if (!snack || !game) return;
    if (manager && !manager->PurchaseOpen(showing)) {
        Log::Info("SnackBar: a pack was already bought in this opening of the chooser");
        return;
    }
    // The money may have been spent between the question and the answer, so the check made in
    // ButtonPress is repeated.
    if (!game->playerMoney.canAfford(snack->restockPrice)) {
        game->PopupNotEnoughMoney(snack->restockPrice, NOT_ENOUGH_END);
        return;
    }
    InventorySystem* snacks = Inventory::Snacks();
    if (!snacks) {
        Log::Error("SnackBar: no snack inventory in the scene; nothing was bought");
        return;
    }
    // The pack first: a full inventory says so itself, and then nothing is charged.
    if (!snacks->Add(std::make_shared<InventoryItem>(snack, snack->stackLimit), true)) return;
    game->playerMoney.takeMoney(snack->restockPrice);
    // Marked once the pack is paid for, so a second offer still waiting from the same opening
    // stops at PurchaseOpen.
    if (manager) manager->PurchaseDone();

    // SnackManager::Init sets the slot and the showing number together, so the check above also
    // keeps an old offer from reaching a newer slot.
    if (Slot* slot = SnackManager::selectedSlot.Get()) {
        const Catalog* catalog = Catalog::SharedInstance();
        // The slot refers to the catalog's entry for this hash name, or to the card's own snack
        // when the catalog or the entry is absent.
        const SnackItem* preferred = catalog ? catalog->FindFromHash<SnackItem>(snack->hashName) : snack;
        slot->preferredItem = preferred ? preferred : snack;
        // Only a slot with a positive id writes its preference to the saved data; for the others
        // it lives in the slot object alone.
        if (slot->savePreferredID > 0)
            GamePrefs().SetString(Slot::PreferredKey(slot->slotType, slot->savePreferredID), snack->hashName);
    } else {
        Log::Warning("SnackBar: the slot being restocked is gone; the pack goes to any free snack slot");
    }
    PlaySound("sell");
    if (manager) manager->CloseWindow();
}

} // namespace bakery
