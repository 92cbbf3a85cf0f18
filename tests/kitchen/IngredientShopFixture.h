#pragma once
#include <string>

#include "catalog/IngredientItem.h"
#include "kitchen/IngredientBar.h"
#include "kitchen/KitchenFixture.h"
#include "kitchen/POPUP_IngredientShop.h"

namespace bakery::test {

// Ingredients whose prices are worked out by hand: flour a quarter cup at a time
// (regular 0.10, gold 0.08, platinum 0.06 per quarter), eggs whole, milk in thirds.
inline const char* kShopCatalog = R"({
 "bakedItemsUnlockedAtStart": [],
 "ingredientItems": [
  {"hashName": "flour", "itemName": "Flour", "icon": "icons/ingredients/flour", "divisor": 4,
   "regularRate": 0.10, "goldRate": 0.08, "platinumRate": 0.06},
  {"hashName": "eggs", "itemName": "Eggs", "divisor": 1, "measureSuffixSingular": "EGG",
   "measureSuffixPlural": "EGGS", "regularRate": 0.50, "regularOptionQuantity": 1, "goldRate": 0.45,
   "platinumRate": 0.40},
  {"hashName": "milk", "itemName": "Milk", "divisor": 3, "regularRate": 0.05, "goldRate": 0.04,
   "platinumRate": 0.03}
 ],
 "bakedItems": [],
 "snackItems": [],
 "upgrades": [
  {"hashName": "membership_gold", "upgradeName": "Gold Card", "minLevel": 1},
  {"hashName": "membership_platinum", "upgradeName": "Platinum Card", "minLevel": 1}
 ]
})";

// The kitchen session over the shop catalog, with the shipped shop popup hidden
// and wired to the controller as the main scene does.
struct ShopSession : KitchenSession {
    POPUP_IngredientShop* shop = nullptr;

    void Begin() {
        assets->files["catalog.json"] = kShopCatalog;
        KitchenSession::Begin(0, 0);
        shop = Place("IngredientShopPopup")->GetComponent<POPUP_IngredientShop>();
        shop->GetGameObject()->SetActive(false);
        controller->ingredientShop = shop;
        controller->goldMembershipUpgrade = "membership_gold";
        controller->platinumMembershipUpgrade = "membership_platinum";
    }

    const IngredientItem* Ingredient(const std::string& hash) const {
        return catalog->FindFromHash<IngredientItem>(hash);
    }
    void Own(const std::string& upgrade) { store->SetInt("PlayerUpgrade" + upgrade, 1); }
    void Open(const std::string& hash) {
        shop->GetGameObject()->SetActive(true);
        shop->Init(Ingredient(hash));
    }
    std::string ShopText(const std::string& path) const { return LabelAt(shop->GetGameObject(), path)->GetText(); }
    bool ShopShows(const std::string& path) const { return shop->GetGameObject()->Find(path)->ActiveInHierarchy(); }
    GameObject* PopupPanel() const { return popups->Find("Panel"); }
    std::string PopupTitle() const {
        return PopupPanel()->ActiveInHierarchy() ? LabelAt(PopupPanel(), "TitleBar/Label")->GetText() : "";
    }
};

} // namespace bakery::test
