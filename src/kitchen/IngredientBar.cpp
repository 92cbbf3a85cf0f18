/*
 * Fills one ingredient row and turns stock counts into kitchen measures. Quantities are whole
 * units, and an ingredient's divisor says how many units make one measure; the texts are worked
 * out from that, while the comparison and the bars use the raw units. Init has to run before
 * ButtonPress, which hands the remembered ingredient to the shop.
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
namespace {

// Half of the measure reads "1/2" only where it is one: an odd divisor has no half.
std::string Fraction(int32_t units, int32_t divisor) {
    if (units == 2 && divisor % 2 == 0) return "1/" + std::to_string(divisor / 2);
    return std::to_string(units) + "/" + std::to_string(divisor);
}

} // namespace

std::string IngredientBar::CreateQuantityString(int32_t q, const IngredientItem& ingredient) {
    const int32_t d = ingredient.divisor;
    // A divisor of 0 is treated as one unit per measure, which avoids dividing by zero.
    const float x = d != 0 ? static_cast<float>(q) / static_cast<float>(d) : static_cast<float>(q);
    const std::string& singular = ingredient.measureSuffixSingular;
    const std::string& plural = ingredient.measureSuffixPlural;
    if (d > 1 && x > 0 && x < 1) {
        if (q == 1) return "1/" + std::to_string(d) + " " + singular;
        // With divisor 4, 2 units give "1/2" with the singular suffix and 3 units give "3/4" with
        // the plural; with divisor 3, 2 units give "2/3" with the plural.
        const bool half = q == 2 && d % 2 == 0;
        return Fraction(q, d) + " " + (half ? singular : plural);
    }
    // With divisor 4, 6 units split into whole 1 and rest 2 and read "1 + 1/2" with the plural
    // suffix; 4 units read "1" with the singular, 0 units "0" with the plural.
    const int32_t whole = d != 0 ? q / d : q;
    const int32_t rest = d != 0 ? q - whole * d : 0;
    std::string text;
    if (whole >= 1) text = std::to_string(whole);
    else if (whole == 0 && rest == 0) text = "0";
    if (rest >= 1) {
        if (!text.empty()) text += " +";
        text += " " + Fraction(rest, d);
    }
    return text + " " + (x > 0 && x <= 1 ? singular : plural);
}

void IngredientBar::Init(const IngredientItem* ingredient, int32_t needed) {
    // The pointer is kept, not a copy, so the item has to outlive the row's use of it.
    currentIngredientItem = ingredient;
    if (!ingredient) {
        Log::Error("Ingredient row without an ingredient");
        return;
    }
    if (Image* i = icon.Get()) i->sprite = ingredient->icon;
    if (Label* t = ingredientNameText.Get()) t->SetText(CreateQuantityString(needed, *ingredient) + " " + ingredient->itemName);

    const Catalog* catalog = Catalog::SharedInstance();
    const IngredientItem* shared = catalog ? catalog->FindFromHash<IngredientItem>(ingredient->hashName) : nullptr;
    const InventorySystem* pantry = Inventory::Pantry();
    // Without a pantry, or for an item the catalog does not know, the stock counts as 0.
    const int32_t have = pantry && shared ? pantry->Count(shared->hashName) : 0;
    if (Label* t = quantityText.Get()) t->SetText("You have " + CreateQuantityString(have, *ingredient));

    const bool enough = have >= needed;
    if (GameObject* o = objCheck.Get()) o->SetActive(enough);
    if (GameObject* o = objCross.Get()) o->SetActive(!enough);
    if (Image* total = progressBarTotalQuantity.Get()) total->SetFillAmount(enough ? 1.0f : 0.0f);
    if (Image* bar = progressBarQuantityNeeded.Get()) {
        if (enough) {
            bar->sprite = spriteProgressNormal;
            // Needing 2 with 8 in stock fills a quarter; needing 1 with 100 gives 0.01, which is
            // raised to MIN_NEEDED_FILL. An empty stock gets here only when nothing is needed, and
            // then the bar is full.
            const float share = have > 0 ? static_cast<float>(needed) / static_cast<float>(have) : 1.0f;
            bar->SetFillAmount(std::max(share, MIN_NEEDED_FILL));
        } else {
            bar->sprite = spriteProgressNotEnough;
            // Having 1 of 4 fills a quarter: here the share is stock over need, the reverse of the
            // case above.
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
    // Counted up only when the shop was opened; the early return leaves it alone.
    ++POPUP_CookBook::ui_update_code;
}

} // namespace bakery
