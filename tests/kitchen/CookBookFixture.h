#pragma once
#include <string>
#include <vector>

#include "kitchen/KitchenFixture.h"
#include "kitchen/POPUP_CookBook.h"
#include "kitchen/POPUP_IngredientShop.h"
#include "kitchen/RecipeBar.h"
#include "kitchen/RecipeList.h"
#include "kitchen/TabButton.h"
#include "catalog/IngredientItem.h"
#include "platform/ui/ScrollRect.h"

namespace bakery::test {

// Prices chosen so every text is easy to work out by hand: flour 0.25, sugar 0.50,
// eggs 0.50, butter 1.00, cocoa 1.00 a pantry unit. "ghost" is named by the brownies
// but is no ingredient of the catalog; the loaf names its eggs in two steps.
inline const char* kCookBookCatalog = R"({
 "bakedItemsUnlockedAtStart": [],
 "ingredientItems": [
  {"hashName": "flour", "itemName": "Flour", "divisor": 4, "regularRate": 0.25},
  {"hashName": "sugar", "itemName": "Sugar", "divisor": 4, "regularRate": 0.50},
  {"hashName": "eggs", "itemName": "Eggs", "divisor": 1, "regularRate": 0.50, "measureSuffixSingular": "EGG",
   "measureSuffixPlural": "EGGS"},
  {"hashName": "butter", "itemName": "Butter", "divisor": 2, "regularRate": 1.00},
  {"hashName": "cocoa", "itemName": "Cocoa", "divisor": 4, "regularRate": 1.00}
 ],
 "bakedItems": [
  {"hashName": "cake", "itemName": "Layer Cake", "category": "Cake", "slotType": "Cake", "bakeTime": 600,
   "makesQuantity": 1, "sellPrice1Star": {"dollars": 9, "cents": 0},
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 8}, {"ingredientHashName": "sugar", "quantity": 4},
                  {"ingredientHashName": "eggs", "quantity": 2}, {"ingredientHashName": "butter", "quantity": 2}]},
  {"hashName": "cookies", "itemName": "Cookies", "category": "Cookie", "slotType": "Tray", "bakeTime": 300,
   "makesQuantity": 12, "sellPrice1Star": {"dollars": 2, "cents": 40},
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 4}, {"ingredientHashName": "sugar", "quantity": 2}],
   "Star2_RecipeExtras": [{"ingredientHashName": "eggs", "quantity": 1}]},
  {"hashName": "brownies", "itemName": "Brownies", "category": "Cookie", "slotType": "Tray", "bakeTime": 900,
   "makesQuantity": 10,
   "MainRecipe": [{"ingredientHashName": "cocoa", "quantity": 3}, {"ingredientHashName": "ghost", "quantity": 1}]},
  {"hashName": "loaf", "itemName": "Loaf", "category": "Bread", "slotType": "Bread", "bakeTime": 1200,
   "makesQuantity": 1, "sellPrice1Star": {"dollars": 3, "cents": 50}, "sellPrice3Star": {"dollars": 4, "cents": 50},
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 6}, {"ingredientHashName": "eggs", "quantity": 1},
                  {"ingredientHashName": "eggs", "quantity": 1}]},
  {"hashName": "muffins", "itemName": "Muffins", "category": "Muffin", "slotType": "Tray", "bakeTime": 400,
   "makesQuantity": 6, "MainRecipe": [{"ingredientHashName": "flour", "quantity": 2}]},
  {"hashName": "donuts", "itemName": "Donuts", "category": "Donut", "slotType": "Tray", "bakeTime": 400,
   "makesQuantity": 6, "MainRecipe": [{"ingredientHashName": "flour", "quantity": 2}]},
  {"hashName": "pie", "itemName": "Pie", "category": "Pies", "slotType": "Cake", "bakeTime": 400,
   "makesQuantity": 2, "MainRecipe": [{"ingredientHashName": "flour", "quantity": 2}]},
  {"hashName": "rolls", "itemName": "Rolls", "category": "Specialty", "slotType": "Tray", "bakeTime": 400,
   "makesQuantity": 6, "MainRecipe": [{"ingredientHashName": "flour", "quantity": 2}]}
 ],
 "snackItems": [],
 "upgrades": []
})";

// The kitchen session over the cookbook catalog, with the shipped cookbook and
// ingredient shop hidden and wired to the controller as the main scene does, one
// open oven, and the recipes of `unlocked` at one star in a game already begun.
struct CookBookSession : KitchenSession {
    POPUP_CookBook* book = nullptr;
    POPUP_IngredientShop* shop = nullptr;
    RecipeList* list = nullptr;

    void Begin(const std::vector<std::string>& unlocked) {
        assets->files["catalog.json"] = kCookBookCatalog;
        store->SetInt("PlayerNewGame", 1);
        for (const std::string& hash : unlocked) SetStars(hash, 1);
        KitchenSession::Begin(1, 1);
        // Hidden from the start, as in the main scene: a cookbook builds itself when shown.
        book = Place("CookBookPopup", R"({".": {"active": false}})")->GetComponent<POPUP_CookBook>();
        shop = Place("IngredientShopPopup")->GetComponent<POPUP_IngredientShop>();
        list = book->GetGameObject()->Find("Panel/Recipes")->GetComponent<RecipeList>();
        shop->GetGameObject()->SetActive(false);
        controller->cookBook = book->GetGameObject();
        controller->ingredientShop = shop;
    }

    const IngredientItem* Ingredient(const std::string& hash) const {
        return catalog->FindFromHash<IngredientItem>(hash);
    }
    void Stock(const std::string& hash, int32_t units) { ASSERT_TRUE(pantry->Add(Ingredient(hash), units, false)); }
    int32_t Have(const std::string& hash) const { return pantry->Count(hash); }

    // The oven's door, and the frames the cookbook needs to build itself.
    void Open() {
        ovens[0]->SelectOven();
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    bool Shown() const { return book->GetGameObject()->ActiveSelf(); }
    bool Shows(const std::string& path) const { return book->GetGameObject()->Find(path)->ActiveInHierarchy(); }
    std::string Text(const std::string& path) const { return LabelAt(book->GetGameObject(), path)->GetText(); }

    // Names of the rows a list shows, top first (rows going at the end of the frame left out).
    static std::vector<std::string> Rows(const ScrollRect* scroll) {
        std::vector<std::string> names;
        for (const auto& child : scroll->content.Get()->Children())
            if (!child->IsDestroying()) names.push_back(child->name);
        return names;
    }
    std::vector<std::string> IngredientRows() const { return Rows(book->ingredientsScrollRect.Get()); }
    std::vector<std::string> RecipeRows() const { return Rows(list->scrollRect.Get()); }
    RecipeBar* Row(const std::string& hash) const {
        GameObject* row = list->scrollRect.Get()->content.Get()->Find(hash);
        return row ? row->GetComponent<RecipeBar>() : nullptr;
    }
    TabButton* Tab(const std::string& category) const {
        return book->GetGameObject()->Find("Panel/Tabs/" + category)->GetComponent<TabButton>();
    }
};

} // namespace bakery::test
