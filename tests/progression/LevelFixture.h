/*
 * Supplies a small catalog and a kitchen session in which levelling up, unlocking recipes and
 * editing prices can be tested with the real popups. Begin() writes the catalog and the saved
 * player values, builds the kitchen, places the popups and the level bar, and connects them to one
 * another and to the controller. After that a test acts through level(), PressPopup() and
 * Choose(), and reads the outcome from the saved values or from what the popups show.
 */
#pragma once
#include <string>

#include "kitchen/KitchenFixture.h"
#include "kitchen/RecipeCategoryButton.h"
#include "progression/POPUP_EditItemPrice.h"
#include "progression/POPUP_LevelUp.h"
#include "progression/POPUP_NewRecipe.h"
#include "progression/UI_Level.h"

namespace bakery::test {

// Four cakes, one cookie, one bread and no pies; a snack for each shelf kind at level
// 7 and a fridge one at 9, two upgrades at 7 and one at 8.
//   cake_a: flour 10 at 0.10 = $1.00 a batch, makes 4; 1 star $1.40 marked up, authored $1.50
inline const char* kLevelCatalog = R"({
 "bakedItemsUnlockedAtStart": [],
 "ingredientItems": [{"hashName": "flour", "itemName": "Flour", "divisor": 4, "regularRate": 0.10}],
 "bakedItems": [
  {"hashName": "cake_a", "itemName": "Cake A", "category": "Cake", "slotType": "Cake", "makesQuantity": 4,
   "sellPrice1Star": {"dollars": 1, "cents": 50}, "sellPrice2Star": {"dollars": 1, "cents": 70},
   "sellPrice3Star": {"dollars": 1, "cents": 90}, "MainRecipe": [{"ingredientHashName": "flour", "quantity": 10}]},
  {"hashName": "cake_b", "itemName": "Cake B", "category": "Cake", "slotType": "Cake",
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 10}]},
  {"hashName": "cake_c", "itemName": "Cake C", "category": "Cake", "slotType": "Cake",
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 10}]},
  {"hashName": "cake_d", "itemName": "Cake D", "category": "Cake", "slotType": "Cake",
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 10}]},
  {"hashName": "cookie_a", "itemName": "Cookie A", "category": "Cookie", "slotType": "Tray",
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 10}]},
  {"hashName": "bread_a", "itemName": "Bread A", "category": "Bread", "slotType": "Bread",
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 10}]}
 ],
 "snackItems": [
  {"hashName": "water", "itemName": "Water", "slotType": "Fridge", "minLevel": 7, "basePrice": {"dollars": 1, "cents": 25}},
  {"hashName": "chips", "itemName": "Chips", "slotType": "SnackBasket", "minLevel": 7, "basePrice": {"dollars": 2, "cents": 0}},
  {"hashName": "gum", "itemName": "Gum", "slotType": "Tray", "minLevel": 7, "basePrice": {"dollars": 0, "cents": 50}},
  {"hashName": "juice", "itemName": "Juice", "slotType": "Fridge", "minLevel": 9, "basePrice": {"dollars": 3, "cents": 0}}
 ],
 "upgrades": [
  {"hashName": "fridge", "upgradeName": "Snack Fridge", "upgradeDesc": "Cold drinks", "minLevel": 2},
  {"hashName": "basket", "upgradeName": "Snack Basket", "upgradeDesc": "Crunchy things", "minLevel": 3},
  {"hashName": "mixer", "upgradeName": "Mixer", "upgradeDesc": "Faster dough", "minLevel": 7, "icon": "icons/upgrades/mixer"},
  {"hashName": "sign", "upgradeName": "Sign", "upgradeDesc": "More customers", "minLevel": 7},
  {"hashName": "awning", "upgradeName": "Awning", "upgradeDesc": "Shade outside", "minLevel": 8}
 ]
})";

// The kitchen session with the shipped level bar, level-up, new-recipe and price popups.
struct LevelSession : KitchenSession {
    // These pointers stay null until Begin() fills them, so the helpers below that go through them
    // must not be called earlier.
    UI_Level* display = nullptr;
    POPUP_LevelUp* levelUp = nullptr;
    POPUP_NewRecipe* newRecipe = nullptr;
    POPUP_EditItemPrice* editor = nullptr;
    GameObject* bar = nullptr;
    // A member and not the constant itself, so a test can swap in another catalog before calling
    // Begin(); later changes have no effect on the file already handed over.
    std::string catalogText = kLevelCatalog;

    // Starts a saved game at `level` with `stars` by hash name and `cash` in cents.
    void Begin(int level, const std::map<std::string, int>& stars, int64_t cash = 50000, int experience = 0) {
        // The catalog and the saved values have to be in place before Build(), so that the session
        // starts from them.
        assets->files["catalog.json"] = catalogText;
        store->SetInt("PlayerNewGame", 1);
        store->SetInt("PlayerLevel", level);
        store->SetInt("PlayerExperience", experience);
        // Money is saved as two numbers: 12345 cents become 123 dollars and 45 cents. The dollars
        // are narrowed to int, so cash has to stay within that range.
        store->SetInt("PlayerMoneyDollars", int(cash / 100));
        store->SetInt("PlayerMoneyCents", int(cash % 100));
        for (const auto& [hash, n] : stars) SetStars(hash, n);
        Build();
        Place("SoundManager");
        popups = Place("PopupManager");
        GameObject* up = Place("LevelUpPopup");
        GameObject* recipe = Place("NewRecipePopup");
        GameObject* price = Place("EditPricePopup");
        levelUp = up->GetComponent<POPUP_LevelUp>();
        newRecipe = recipe->GetComponent<POPUP_NewRecipe>();
        editor = price->GetComponent<POPUP_EditItemPrice>();
        bar = Place("LevelBar");
        display = bar->GetComponent<UI_Level>();
        // The bar and the popups are placed separately, so the references between them are set
        // here by hand.
        display->Popup_LevelUp = Ref<GameObject>(up);
        display->Popup_NewRecipe = Ref<GameObject>(recipe);
        // Hash names of the two upgrades in kLevelCatalog.
        display->upgradeSnackFridge = "fridge";
        display->upgradeSnackBasket = "basket";
        controller->uiLevel = display;
        controller->popupNewRecipe = newRecipe;
        controller->popupEditItemPrice = Ref<GameObject>(price);
        // The same child of the bar that CatchUpShown() looks at, so it reports what the
        // controller does to it.
        controller->objRecipeCatchUp = Ref<GameObject>(bar->Find("CatchUp"));
        // Closed after their components have been fetched but before the first frame runs, so
        // LevelUpShown() and NewRecipeShown() start out false.
        for (GameObject* o : {up, recipe, price}) o->SetActive(false);
        // One frame and then a little more time, so a test begins with a session that is already
        // running.
        engine.Step(1.0f / 60);
        engine.RunFor(0.05);
    }

    // Returns the controller's own level by reference, so changes made through it act on the
    // running game even though this method is const.
    Level& level() const { return controller->playerLevel; }
    // Reads the saved value and not the state in memory, so it also shows whether progress was
    // stored. A recipe with nothing saved counts as 0.
    int Stars(const std::string& hash) const { return store->GetInt("PlayerRecipeLevel_" + hash, 0); }
    int Unlocked() const { return BakedItem::NumberOfRecipes(BakedItem::Categories::Undefined, true, true); }
    // Asks for the popup's own active flag, without regard to its parents.
    bool LevelUpShown() const { return levelUp->GetGameObject()->ActiveSelf(); }
    bool NewRecipeShown() const { return newRecipe->GetGameObject()->ActiveSelf(); }
    bool CatchUpShown() const { return bar->Find("CatchUp")->ActiveSelf(); }
    std::string Text(GameObject* root, const std::string& path) const { return LabelAt(root, path)->GetText(); }
    // Returns an empty string while the panel is hidden, whether by its own flag or a parent's, so
    // comparing with "" also tests that no message is showing.
    std::string PopupTitle() const {
        GameObject* panel = popups->Find("Panel");
        return panel->ActiveInHierarchy() ? LabelAt(panel, "TitleBar/Label")->GetText() : "";
    }
    std::string PopupText() const {
        GameObject* panel = popups->Find("Panel");
        return panel->ActiveInHierarchy() ? LabelAt(panel, "Text")->GetText() : "";
    }
    // Presses a button of the popup manager's panel and lets its exit play out.
    void PressPopup(const std::string& button) {
        // Clicks the button directly and not through the pointer, so nothing lying over it can get
        // in the way; a button that is inactive or not interactable still ignores the click.
        ButtonAt(popups->Find("Panel"), button)->Click();
        engine.RunFor(0.6);
    }
    // A tap on the category's button of the level-up popup.
    void Choose(BakedItem::Categories category) {
        // Finds the button by path, so its object under Panel must be named exactly as
        // BakedItem::ToString() spells the category. Unlike PressPopup() this runs no frames, so a
        // test that expects an animation or a delayed effect has to advance the engine itself.
        ButtonAt(levelUp->GetGameObject(), std::string("Panel/") + BakedItem::ToString(category))->Click();
    }
};

} // namespace bakery::test
