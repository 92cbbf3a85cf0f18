/*
 * Fills one row of the recipe list from a product and passes a press on to the cookbook;
 * RecipeList calls Init again on rows it keeps, so a selection or stock change shows without new
 * rows.
 */
#include "kitchen/RecipeBar.h"

#include "catalog/BakedItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/TextFormat.h"
#include "kitchen/POPUP_CookBook.h"
#include "kitchen/Stars.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShowHide.h"

namespace bakery {
namespace {} // namespace

void RecipeBar::Init(const BakedItem* bakedItem, bool selected) {
    // Stored before the null check, so a row given no recipe also drops its old one and
    // ButtonPress then does nothing.
    assignedBakedItem = bakedItem;
    if (GameObject* bg = BG_Selected.Get()) bg->SetActive(selected);
    if (GameObject* bg = BG_Unselected.Get()) bg->SetActive(!selected);
    if (!bakedItem) {
        Log::Error("Recipe row without a recipe");
        return;
    }
    if (Image* i = icon.Get()) i->sprite = bakedItem->icon;
    SetText(titleText, bakedItem->itemName);
    ShowStars(bakedItem->howManyStars(), enabledStarSprite, disabledStarSprite,
              {star1.Get(), star2.Get(), star3.Get()});
    const InventorySystem* stock = Inventory::Bakery();
    // Without a bakery inventory the row shows "x0".
    SetText(quantityStockedText, "x" + FormatN0(stock ? stock->Count(bakedItem->hashName) : 0));
    SetText(priceText, bakedItem->getPriceWithMarkup(true).getMoneyString(true));
    // A batch size below 1 is shown as 1: 0 gives "EA. (x1)", 12 gives "EA. (x12)".
    const int32_t makes = bakedItem->makesQuantity > 1 ? bakedItem->makesQuantity : 1;
    SetText(eachText, "EA. (x" + std::to_string(makes) + ")");
}

void RecipeBar::ButtonPress() {
    if (assignedBakedItem) POPUP_CookBook::SetSelected(assignedBakedItem);
}

} // namespace bakery
