/*
 * Fills the price editor from an inventory entry and repeats a price step while one of two
 * direction flags is set. Awake gives the game controller a callback that runs Init. OnEnable
 * clears the opening price that Init records, so Init has to come after the popup is activated.
 * Update steps the product's offset and redraws from the product's own pricing, and closing tells
 * the controller whether the batch price has moved since Init.
 */
#include "progression/POPUP_EditItemPrice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "catalog/BakedItem.h"
#include "catalog/InventoryItem.h"
#include "catalog/Item.h"
#include "core/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {
namespace {

// One decimal with thousands separators ("N1"), of a magnitude.
std::string FormatN1(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    const std::string plain = buffer;
    const size_t point = plain.find('.');
    std::string grouped;
    for (size_t i = 0; i < point; ++i) {
        // A comma goes in wherever a multiple of three digits is left before the point: in
        // "1234.5" the point is at 4, so i = 1 leaves three and gives "1,234.5". A minus sign
        // would be counted as a digit, turning -123 into "-,123.0", which is why callers pass a
        // magnitude.
        if (i > 0 && (point - i) % 3 == 0) grouped += ',';
        grouped += plain[i];
    }
    return grouped + plain.substr(point);
}

} // namespace

void POPUP_EditItemPrice::Awake() {
    GameController* game = GameController::SharedInstance();
    if (!game) return;
    Ref<POPUP_EditItemPrice> self(this);
    // The controller keeps this callback, so it holds a Ref and looks the editor up at each call
    // instead of keeping a bare this.
    game->priceEditorInit = [self](const std::shared_ptr<InventoryItem>& ii) {
        if (POPUP_EditItemPrice* editor = self.Get()) editor->Init(ii.get());
    };
}

void POPUP_EditItemPrice::OnEnable() {
    startingCost = 0;
    closing_ = false;
    StopAdjustingOffset();
}

void POPUP_EditItemPrice::OnDisable() { StopAdjustingOffset(); }

void POPUP_EditItemPrice::Init(const InventoryItem* ii) {
    const Item* item = ii ? ii->item : nullptr;
    if (Image* i = icon.Get()) i->sprite = item ? item->icon : "";
    if (Label* t = titleText.Get()) t->SetText(item ? item->itemName : "");
    // The cast gives null for a null item as well as for an item of another kind. Both then get
    // the dashes, which stay because UpdateUI returns at once without a baked item.
    bakedItem = dynamic_cast<const BakedItem*>(item);
    if (bakedItem) {
        stars = bakedItem->howManyStars();
        if (Label* t = ingredientCostText.Get()) t->SetText(bakedItem->getIngredientCost().getMoneyString(true));
        startingCost = bakedItem->getPriceWithMarkup(false).getMoneyValue();
    } else {
        if (Label* t = batchPriceText.Get()) t->SetText("$ ---");
        if (Label* t = eachPriceText.Get()) t->SetText("$ --- each");
        if (Label* t = ingredientCostText.Get()) t->SetText("$ ---");
        if (Label* t = profitText.Get()) t->SetText("0%");
    }
    const Ref<Image>* images[] = {&star1, &star2, &star3};
    // Two stars light the first two images: 2 >= 1 and 2 >= 2 hold, 2 >= 3 does not.
    for (int32_t i = 0; i < 3; ++i)
        if (Image* star = images[i]->Get()) star->sprite = stars >= i + 1 ? enabledStarSprite : disabledStarSprite;
    UpdateUI();
}

// The sign is written by hand and the magnitude formatted apart from it, so 1234.56 becomes
// "+1,234.6%" and -4 becomes "-4.0%".
std::string POPUP_EditItemPrice::ProfitText(float percent) {
    if (percent > 0) return "+" + FormatN1(percent) + "%";
    if (percent < 0) return "-" + FormatN1(std::fabs(percent)) + "%";
    return "0%";
}

void POPUP_EditItemPrice::UpdateUI() {
    if (!bakedItem) return;
    if (Label* t = batchPriceText.Get()) t->SetText(bakedItem->getPriceWithMarkup(false).getMoneyString(true));
    if (Label* t = eachPriceText.Get())
        t->SetText(bakedItem->getPriceWithMarkup(true).getMoneyString(true) + " each (x" +
                   std::to_string(bakedItem->makesQuantity) + ")");
    if (Label* t = profitText.Get()) t->SetText(ProfitText(bakedItem->getEstimatedProfitPercent(true)));
}

void POPUP_EditItemPrice::StartIncreaseOffset() {
    // With the timer at zero the first step comes on the next Update, so a short tap need not last
    // a whole step.
    timer = 0;
    isIncreaseOffset = true;
    isDecreaseOffset = false;
}

void POPUP_EditItemPrice::StartDecreaseOffset() {
    timer = 0;
    isIncreaseOffset = false;
    isDecreaseOffset = true;
}

void POPUP_EditItemPrice::StopAdjustingOffset() {
    isIncreaseOffset = false;
    isDecreaseOffset = false;
}

void POPUP_EditItemPrice::Update(float dt) {
    if (!isIncreaseOffset && !isDecreaseOffset) return;
    // With 0.03 s left, a 0.05 s frame brings the timer to -0.02: one step is made and 0.08 s
    // remain until the next.
    timer -= dt;
    if (timer > 0) return;
    // The part of the frame past the step counts towards the next one, so a held
    // control moves a cent every tenth of a second whatever the frame length; a long
    // frame still moves only one.
    timer = std::max(0.0f, timer + STEP_SECONDS);
    if (!bakedItem) return;
    isIncreaseOffset ? bakedItem->IncreaseOffset() : bakedItem->DecreaseOffset();
    // Pricing applies the band and stores the clamped offset, so a held control stops at the limit.
    UpdateUI();
}

void POPUP_EditItemPrice::ButtonClosePopup() {
    if (closing_) return;
    // Ignores further taps during the exit animation, which would report the price to the
    // controller again; OnEnable lifts it.
    closing_ = true;
    StopAdjustingOffset();
    PlayExit();
    if (GameController* game = GameController::SharedInstance()) game->EditItemPriceComplete(PriceChanged());
}

bool POPUP_EditItemPrice::PriceChanged() const {
    // The tolerance is a tenth of a cent, so float rounding does not count as a change while a
    // one-cent step does.
    return bakedItem && std::fabs(bakedItem->getPriceWithMarkup(false).getMoneyValue() - startingCost) > 0.001f;
}

void POPUP_EditItemPrice::HidePopup() { GetGameObject()->SetActive(false); }

} // namespace bakery
