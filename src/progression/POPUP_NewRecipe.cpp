/*
 * Fills the popup from a product, titles it by star count, and on closing leaves the deactivation
 * and the follow-up notices to UI_Level::HideNewRecipe.
 */
#include "progression/POPUP_NewRecipe.h"

#include "catalog/BakedItem.h"
#include "core/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "progression/UI_Level.h"

namespace bakery {

void POPUP_NewRecipe::Init(const BakedItem* itemBaking) {
    if (!itemBaking) return;
    ShowProduct(*itemBaking);
    const int32_t stars = itemBaking->howManyStars();
    // Two or three stars mean a known recipe got better; anything lower is announced as new, under
    // its category name.
    if (Label* t = upgradeTypeText.Get())
        t->SetText(stars >= 3   ? "Improved 3 Star Recipe!"
                   : stars == 2 ? "Improved 2 Star Recipe!"
                                : std::string("New ") + BakedItem::ToString(itemBaking->category) + " Recipe!");
    if (Label* t = sellsForText.Get()) t->SetText(itemBaking->getPriceWithMarkup(true).getMoneyString(true));
}

void POPUP_NewRecipe::ButtonClosePopup() {
    if (dismissed_) return;
    // A second tap during the exit would schedule HideNewRecipe again, and with it the notices.
    dismissed_ = true;
    PlayExit();
    GameController* game = GameController::SharedInstance();
    if (UI_Level* level = game ? game->uiLevel.Get() : nullptr) level->HideNewRecipe();
}

void POPUP_NewRecipe::HidePopup() { GetGameObject()->SetActive(false); }

} // namespace bakery
