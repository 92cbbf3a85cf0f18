/*
 * Fills one cookbook ingredient row by comparing the recipe's need with the pantry's stock, and
 * opens the shop for the same ingredient on a press. Init must run first, since it sets the
 * ingredient that ButtonPress passes on.
 */
#include "kitchen/IngredientBar.h"

#include <algorithm>

#include "catalog/Catalog.h"
#include "catalog/IngredientItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "kitchen/POPUP_CookBook.h"
#include "kitchen/POPUP_IngredientShop.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {

std::string IngredientBar::CreateQuantityString(int32_t q, const IngredientItem& ingredient) {
    return ingredient.MeasureText(q);
}

void IngredientBar::Init(const IngredientItem* ingredient, int32_t needed) {
    currentIngredientItem = ingredient;
    if (!ingredient) {
        Log::Error("Ingredient row without an ingredient");
        return;
    }
    if (Image* i = icon.Get()) i->sprite = ingredient->icon;
    if (Label* t = ingredientNameText.Get()) t->SetText(ingredient->AmountText(needed));

    const Catalog* catalog = Catalog::SharedInstance();
    const IngredientItem* shared = catalog ? catalog->FindFromHash<IngredientItem>(ingredient->hashName) : nullptr;
    const InventorySystem* pantry = Inventory::Pantry();
    // Without a pantry or a catalog entry the row counts as having none.
    const int32_t have = pantry && shared ? pantry->Count(shared->hashName) : 0;
    if (Label* t = quantityText.Get()) t->SetText("You have " + CreateQuantityString(have, *ingredient));

    // A need of zero is met even by an empty pantry.
    const bool enough = have >= needed;
    if (GameObject* o = objCheck.Get()) o->SetActive(enough);
    if (GameObject* o = objCross.Get()) o->SetActive(!enough);
    if (Image* total = progressBarTotalQuantity.Get()) total->SetFillAmount(enough ? 1.0f : 0.0f);
    if (Image* bar = progressBarQuantityNeeded.Get()) {
        if (enough) {
            bar->sprite = spriteProgressNormal;
            // Shows how much of the stock the recipe uses: 3 of 12 fills 0.25, while 1 of 200
            // gives 0.005 and is raised to 0.02. Enough with nothing in stock means nothing is
            // needed; that fills the bar and avoids dividing by zero.
            const float share = have > 0 ? static_cast<float>(needed) / static_cast<float>(have) : 1.0f;
            bar->SetFillAmount(std::max(share, MIN_NEEDED_FILL));
        } else {
            bar->sprite = spriteProgressNotEnough;
            // Here the bar shows how much of the need is covered: 2 of 8 fills 0.25.
            bar->SetFillAmount(needed > 0 ? static_cast<float>(have) / static_cast<float>(needed) : 0.0f);
        }
    }
}

void IngredientBar::ButtonPress() {
    GameController* game = GameController::SharedInstance();
    POPUP_IngredientShop* shop = game ? game->ingredientShop.Get() : nullptr;
    if (!shop) {
        Log::Warning("No ingredient shop in this scene");
        return;
    }
    shop->GetGameObject()->SetActive(true);
    shop->Init(currentIngredientItem);
    ++POPUP_CookBook::ui_update_code;
}

} // namespace bakery
