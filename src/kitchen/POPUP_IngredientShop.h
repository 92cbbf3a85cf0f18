#pragma once
#include <cstdint>
#include <string>

#include "core/Money.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class GameObject;
class Image;
class IngredientItem;
class Label;

// The ingredient shop: three packages of one ingredient, regular, gold wholesale
// and platinum wholesale, the last two behind their membership cards.
//
// A purchase goes into the pantry first and is paid only when the pantry took it,
// and the buy buttons act once per showing: the popup closes through an exit
// animation during which a second tap would otherwise buy again.
class POPUP_IngredientShop : public Component {
public:
    enum class Option { Regular, Gold, Platinum };

    Ref<Image> icon;
    Ref<Label> titleText;
    Ref<Label> quantityText;
    Ref<Animator> fadeAnimator;
    Ref<Animator> popupAnimator;

    Ref<Label> regularOptionTitle, regularOptionQuantity, regularOptionPricePer, regularOptionPer,
        regularOptionTotalPrice;
    Ref<Label> goldOptionTitle, goldOptionQuantity, goldOptionPricePer, goldOptionPer, goldOptionTotalPrice,
        goldOptionSavings;
    Ref<Label> platinumOptionTitle, platinumOptionQuantity, platinumOptionPricePer, platinumOptionPer,
        platinumOptionTotalPrice, platinumOptionSavings;
    Ref<GameObject> objBtnGoldBuy, objBtnGoldNoMember;
    Ref<GameObject> objBtnPlatinumBuy, objBtnPlatinumNoMember;

    const IngredientItem* selectedIngredient = nullptr;
    Money preparedSaleTotal;

    // The price of one option's package and of one of its measures.
    static Money PackagePrice(const IngredientItem& ingredient, Option option);
    static Money MeasurePrice(const IngredientItem& ingredient, Option option);
    // "SAVE n%" against the regular rate for the same quantity.
    static std::string SavingsText(const IngredientItem& ingredient, Option option);
    static std::string getAppropriateSuffix(const IngredientItem& ingredientItem, int32_t quantity);
    static bool HasGoldMembership();
    static bool HasPlatinumMembership();

    bool WantsUpdate() const override { return false; }
    void OnEnable() override;

    void Init(const IngredientItem* ingredientItem);
    void ButtonRegularBuy() { Buy(Option::Regular); }
    void ButtonGoldBuy() { Buy(Option::Gold); }
    void ButtonPlatinumBuy() { Buy(Option::Platinum); }
    void ButtonNoGold();
    void ButtonNoPlatinum();
    void ButtonClosePopup();
    // The end of the exit animation.
    void HidePopup();

private:
    void Buy(Option option);
    bool purchased_ = false;
    bool closing_ = false;
};

} // namespace bakery
