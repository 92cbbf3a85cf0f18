/*
 * Sells one ingredient in three package options and puts what is bought into the pantry. Terms
 * picks the rate, size and name of an option; the total on the label and the amount Buy charges
 * both come from PackagePrice, so they agree. Buy checks membership, an earlier purchase in this
 * showing, money and finally the pantry, and takes the money only after the goods were accepted.
 * It then raises the cookbook's shared counter, so its ingredient rows are rebuilt with the new
 * stock, and closes the popup.
 */
#include "kitchen/POPUP_IngredientShop.h"

#include <cmath>

#include "catalog/Catalog.h"
#include "catalog/IngredientItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "catalog/Upgrade.h"
#include "core/GameController.h"
#include "core/PopupRequest.h"
#include "core/TextFormat.h"
#include "kitchen/IngredientBar.h"
#include "kitchen/POPUP_CookBook.h"
#include "core/Statistics.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShowHide.h"
#include "ui/SoundManager.h"

namespace bakery {
namespace {

using Option = POPUP_IngredientShop::Option;

// What one option costs and contains. The name is a reference into the ingredient, so the terms
// must not outlive the item they were taken from.
struct OptionTerms {
    float rate;
    int32_t measures;
    const std::string& name;
};

OptionTerms Terms(const IngredientItem& i, Option o) {
    switch (o) {
    case Option::Gold: return {i.goldRate, i.goldOptionQuantity, i.goldOptionName};
    case Option::Platinum: return {i.platinumRate, i.platinumOptionQuantity, i.platinumOptionName};
    // Leaves the switch for the return below, which also catches a value outside the enum.
    case Option::Regular: break;
    }
    return {i.regularRate, i.regularOptionQuantity, i.regularOptionName};
}

Money FromDollars(float value) {
    Money m(0, 0);
    m.addMoney(value);
    return m;
}

// A missing catalog, an empty hash or an unknown upgrade all count as locked, so a membership that
// cannot be found opens no option.
bool MembershipUnlocked(const std::string& hash) {
    const Catalog* catalog = Catalog::SharedInstance();
    const Upgrade* upgrade = catalog && !hash.empty() ? catalog->FindFromHash<Upgrade>(hash) : nullptr;
    return upgrade && upgrade->isUnlocked();
}

void CardRequired(const std::string& card) {
    PopupMessage("Wholesale Card Required",
                 "\"" + card + "\"\n is required for this discount.\n\nUnlock in the 'Bakery Upgrades' menu.\n", "");
}

// Both objects follow one flag, so a buy button and its no-member counterpart are never switched
// on together.
void ShowPair(const Ref<GameObject>& buy, const Ref<GameObject>& noMember, bool member) {
    if (GameObject* o = buy.Get()) o->SetActive(member);
    if (GameObject* o = noMember.Get()) o->SetActive(!member);
}

} // namespace

// The rate is the price of one pantry unit, and a measure is divisor units. At a rate of 0.05, 10
// measures and a divisor of 8, the package is 80 units for 4.00.
Money POPUP_IngredientShop::PackagePrice(const IngredientItem& i, Option o) {
    const OptionTerms t = Terms(i, o);
    return FromDollars(t.rate * static_cast<float>(t.measures) * static_cast<float>(i.divisor));
}

// The price of one measure, whatever the package size: a rate of 0.05 with a divisor of 8 gives
// 0.40.
Money POPUP_IngredientShop::MeasurePrice(const IngredientItem& i, Option o) {
    return FromDollars(Terms(i, o).rate * static_cast<float>(i.divisor));
}

// Compares the option's price with the same amount bought at the regular rate. For 10 measures
// with a divisor of 8, a regular rate of 0.05 gives 4.00 and an option rate of 0.04 gives 3.20, so
// the text is "SAVE 20%". A regular price of zero gives 0%, which avoids the division.
std::string POPUP_IngredientShop::SavingsText(const IngredientItem& i, Option o) {
    const OptionTerms t = Terms(i, o);
    const double regular = double(i.regularRate * static_cast<float>(t.measures) * static_cast<float>(i.divisor));
    const double paid = double(PackagePrice(i, o).dollars) + double(PackagePrice(i, o).cents) / 100.0;
    // Rounded to the nearest whole percent, halves to the even neighbour.
    const double percent = regular > 0 ? std::nearbyint((regular - paid) / regular * 100.0) : 0.0;
    return "SAVE " + std::to_string(static_cast<long long>(percent)) + "%";
}

// Only exactly 1 is singular; 0 takes the plural.
std::string POPUP_IngredientShop::getAppropriateSuffix(const IngredientItem& i, int32_t quantity) {
    return quantity == 1 ? i.measureSuffixSingular : i.measureSuffixPlural;
}

bool POPUP_IngredientShop::HasPlatinumMembership() {
    const GameController* game = GameController::SharedInstance();
    return game && MembershipUnlocked(game->platinumMembershipUpgrade);
}

// Platinum includes gold, so a platinum member can buy the gold option without holding the gold
// upgrade.
bool POPUP_IngredientShop::HasGoldMembership() {
    const GameController* game = GameController::SharedInstance();
    return HasPlatinumMembership() || (game && MembershipUnlocked(game->goldMembershipUpgrade));
}

void POPUP_IngredientShop::OnEnable() {
    purchased_ = false;
    closing_ = false;
}

void POPUP_IngredientShop::Init(const IngredientItem* ingredient) {
    if (!ingredient) {
        Log::Error("Ingredient is NULL");
        GetGameObject()->SetActive(false);
        return;
    }
    // Buy calls Init again after a purchase, so it has to stay repeatable; it leaves purchased_
    // and closing_ untouched for that reason.
    selectedIngredient = ingredient;
    if (Image* i = icon.Get()) i->sprite = ingredient->icon;
    SetText(titleText, ingredient->itemName);
    const InventorySystem* pantry = Inventory::Pantry();
    const int32_t have = pantry ? pantry->Count(ingredient->hashName) : 0;
    SetText(quantityText, "You currently have " + IngredientBar::CreateQuantityString(have, *ingredient));

    // Holds references to the popup's own label members, so one loop can fill all three options.
    // Savings is a pointer because the regular option has no such label and passes null.
    struct Labels {
        Option option;
        const Ref<Label>& title;
        const Ref<Label>& quantity;
        const Ref<Label>& pricePer;
        const Ref<Label>& per;
        const Ref<Label>& total;
        const Ref<Label>* savings;
    };
    const Labels rows[] = {
        {Option::Regular, regularOptionTitle, regularOptionQuantity, regularOptionPricePer, regularOptionPer,
         regularOptionTotalPrice, nullptr},
        {Option::Gold, goldOptionTitle, goldOptionQuantity, goldOptionPricePer, goldOptionPer, goldOptionTotalPrice,
         &goldOptionSavings},
        {Option::Platinum, platinumOptionTitle, platinumOptionQuantity, platinumOptionPricePer, platinumOptionPer,
         platinumOptionTotalPrice, &platinumOptionSavings},
    };
    for (const Labels& row : rows) {
        const OptionTerms t = Terms(*ingredient, row.option);
        SetText(row.title, t.name);
        SetText(row.quantity, FormatN0(t.measures) + " " + getAppropriateSuffix(*ingredient, t.measures));
        SetText(row.pricePer, MeasurePrice(*ingredient, row.option).getMoneyString(true));
        SetText(row.per, "PER " + ingredient->measureSuffixSingular);
        SetText(row.total, PackagePrice(*ingredient, row.option).getMoneyString(true));
        if (row.savings) SetText(*row.savings, SavingsText(*ingredient, row.option));
    }
    ShowPair(objBtnGoldBuy, objBtnGoldNoMember, HasGoldMembership());
    ShowPair(objBtnPlatinumBuy, objBtnPlatinumNoMember, HasPlatinumMembership());
}

void POPUP_IngredientShop::Buy(Option option) {
    // Membership is tested at the purchase as well, not left to which button happens to be
    // visible; without it the player gets the message about the card instead.
    if (option == Option::Gold && !HasGoldMembership()) return ButtonNoGold();
    if (option == Option::Platinum && !HasPlatinumMembership()) return ButtonNoPlatinum();
    GameController* game = GameController::SharedInstance();
    const IngredientItem* ingredient = selectedIngredient;
    // One purchase per showing: purchased_ and closing_ stop further taps while the exit animation
    // plays.
    if (purchased_ || closing_ || !game || !ingredient) return;

    const OptionTerms t = Terms(*ingredient, option);
    preparedSaleTotal = PackagePrice(*ingredient, option);
    if (!game->playerMoney.canAfford(preparedSaleTotal)) {
        game->PopupNotEnoughMoney(preparedSaleTotal, "to purchase this item.");
        return;
    }
    const Catalog* catalog = Catalog::SharedInstance();
    // The pantry is given the catalog's entry for this hash, not the pointer kept by the popup. If
    // the catalog does not know the hash, the purchase ends before any money is taken.
    const IngredientItem* shared = catalog ? catalog->FindFromHash<IngredientItem>(ingredient->hashName) : nullptr;
    InventorySystem* pantry = Inventory::Pantry();
    // Stock is added in pantry units, the same product the price uses: 10 measures with a divisor
    // of 8 add 80. Add stands last in the condition, so it is not reached unless the ingredient
    // and the pantry were both found.
    if (!shared || !pantry || !pantry->Add(shared, t.measures * ingredient->divisor, true)) {
        // Nothing went into the pantry, so nothing is paid.
        Log::Warning("The pantry did not take " + t.name + " of " + ingredient->itemName);
        return;
    }
    // Set once the goods are in, so an attempt that failed for lack of money or a refusing pantry
    // can be repeated.
    purchased_ = true;
    game->Print("Buy " + t.name + " of " + ingredient->itemName + " for " + preparedSaleTotal.getMoneyString(true));
    game->playerMoney.takeMoney(preparedSaleTotal);
    Statistics::RecordIngredientSpend(preparedSaleTotal);
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("sell");
    ++POPUP_CookBook::ui_update_code;
    // Refills the labels, so the amount owned already includes the purchase while the popup
    // animates out.
    Init(ingredient);
    ButtonClosePopup();
}

void POPUP_IngredientShop::ButtonNoGold() { CardRequired("Gold Wholesale Membership Card"); }

void POPUP_IngredientShop::ButtonNoPlatinum() { CardRequired("Platinum Wholesale Membership Card"); }

void POPUP_IngredientShop::ButtonClosePopup() {
    if (closing_) return;
    // Cleared again in OnEnable, so the popup must be re-enabled before it can sell or close once
    // more.
    closing_ = true;
    if (Animator* a = fadeAnimator.Get()) a->SetTrigger("Exit");
    if (Animator* a = popupAnimator.Get()) a->SetTrigger("Exit");
}

void POPUP_IngredientShop::HidePopup() { GetGameObject()->SetActive(false); }

} // namespace bakery
