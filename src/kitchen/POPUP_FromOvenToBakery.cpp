/*
 * Presents a ready batch and, on request, moves it into the bakery inventory. Init turns away an
 * oven whose batch is not done. The move adds the goods, registers the experience and frees the
 * oven, in that order, then closes the popup whether or not it succeeded. The flags inProcess and
 * closing_ let each action run once per showing, until OnEnable clears them.
 */
#include "kitchen/POPUP_FromOvenToBakery.h"

#include "catalog/BakedItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/TextFormat.h"
#include "kitchen/Oven.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"

namespace bakery {

void POPUP_FromOvenToBakery::OnEnable() {
    inProcess = false;
    closing_ = false;
}

void POPUP_FromOvenToBakery::Init(Oven* oven) {
    if (!oven || !oven->isDoneBaking()) {
        Log::Warning("No finished batch to move to the bakery");
        GetGameObject()->SetActive(false);
        return;
    }
    selectedOven = Ref<Oven>(oven);
    // isDoneBaking holds only with a batch in the oven, so this pointer is not null.
    const BakedItem& item = *oven->BakingItem();
    ShowProduct(item);
    if (Label* t = sellsForText.Get()) t->SetText(item.getPriceWithMarkup(true).getMoneyString(true));
    // Without a game controller the level counts as below the maximum, and the experience is
    // shown.
    const GameController* game = GameController::SharedInstance();
    const bool maxLevel = game && game->playerLevel.isMaxLevel();
    if (Label* t = experienceText.Get())
        t->SetText(maxLevel ? "Already at Max Level" : "+" + FormatN0(item.getExperience()) + " Experience");
}

void POPUP_FromOvenToBakery::ButtonMoveToBakery() {
    if (inProcess) return;
    inProcess = true;
    Oven* oven = selectedOven.Get();
    InventorySystem* bakery = Inventory::Bakery();
    // The state is tested again because time has passed since Init; if the batch is no longer
    // there, nothing is added or granted.
    if (oven && oven->isDoneBaking() && bakery) {
        const BakedItem* item = oven->BakingItem();
        // Computed before the move: the star and player level of the batch as it was baked.
        const int32_t xp = item->getExperience();
        if (bakery->Add(item, item->makesQuantity, true)) {
            // Owed before the oven lets go of the batch, so the oven's flush of the move
            // carries the experience's pending grant with it.
            GameController* game = GameController::SharedInstance();
            // At the top level no experience is registered, but the oven is freed all the same.
            if (game && !game->playerLevel.isMaxLevel()) game->DelayGiveExperience(xp);
            oven->BatchMoved();
        } else {
            Log::Warning("The bakery did not take the batch; it stays in oven " + std::to_string(oven->ovenID));
        }
    }
    ButtonClosePopup();
}

void POPUP_FromOvenToBakery::ButtonClosePopup() {
    if (closing_) return;
    closing_ = true;
    PlayExit();
}

void POPUP_FromOvenToBakery::HidePopup() { GetGameObject()->SetActive(false); }

} // namespace bakery
