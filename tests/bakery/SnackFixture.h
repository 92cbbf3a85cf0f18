/*
 * Sets up a shop floor with a snack catalog, four slots and a closed snack chooser, and offers
 * short ways to read cards, arrows, popup and cash. The constructor writes the catalog and the
 * saved player values first, then builds floor and chooser, and calls Begin last so the session
 * starts with them in place. Tests open the chooser with Init on a slot, press a card and answer
 * the popup; the readers give "" for something hidden, so closed and empty look alike.
 */
#pragma once
#include <string>

#include "bakery/BUTTON_Restock.h"
#include "bakery/ShelfFixture.h"
#include "bakery/SnackBar.h"
#include "bakery/SnackManager.h"

namespace bakery::test {

// Fridge snacks at levels 5, 6, 3, 6 and basket snacks at 1 and 2, nothing for trays.
inline const char* kSnackCatalog = R"({
 "bakedItemsUnlockedAtStart": [], "ingredientItems": [], "bakedItems": [], "upgrades": [],
 "snackItems": [
  {"hashName": "water", "itemName": "Water", "icon": "icons/snacks/bottled_water", "slotType": "Fridge",
   "bakerySlotObject": "Five", "stackLimit": 12, "basePrice": {"dollars": 1, "cents": 25}, "minLevel": 5,
   "restockPrice": {"dollars": 8, "cents": 0}},
  {"hashName": "tea", "itemName": "Iced Tea", "icon": "icons/snacks/iced_tea", "slotType": "Fridge",
   "bakerySlotObject": "Five", "stackLimit": 12, "basePrice": {"dollars": 1, "cents": 75}, "minLevel": 6,
   "restockPrice": {"dollars": 11, "cents": 50}},
  {"hashName": "juice", "itemName": "Juice", "icon": "icons/snacks/orange_juice", "slotType": "Fridge",
   "bakerySlotObject": "Five", "stackLimit": 12, "basePrice": {"dollars": 2, "cents": 50}, "minLevel": 3,
   "restockPrice": {"dollars": 16, "cents": 0}},
  {"hashName": "cider", "itemName": "Cider", "icon": "icons/snacks/sparkling_cider", "slotType": "Fridge",
   "bakerySlotObject": "Five", "stackLimit": 6, "basePrice": {"dollars": 4, "cents": 25}, "minLevel": 6,
   "restockPrice": {"dollars": 14, "cents": 0}},
  {"hashName": "chips", "itemName": "Chips", "icon": "icons/snacks/potato_chips", "slotType": "SnackBasket",
   "bakerySlotObject": "Five", "stackLimit": 24, "basePrice": {"dollars": 1, "cents": 50}, "minLevel": 1,
   "restockPrice": {"dollars": 19, "cents": 50}},
  {"hashName": "pretzels", "itemName": "Pretzels", "icon": "icons/snacks/pretzels", "slotType": "SnackBasket",
   "bakerySlotObject": "Five", "stackLimit": 24, "basePrice": {"dollars": 1, "cents": 50}, "minLevel": 2,
   "restockPrice": {"dollars": 19, "cents": 50}}
 ]
})";

// A floor with two fridge slots (one saving its choice), a basket slot and a tray
// slot, the shipped snack chooser and the session at the given level and cash.
struct SnackSession : ShelfSession {
    GameObject* chooserRoot = nullptr;
    SnackManager* chooser = nullptr;
    Slot* fridgeSaved = nullptr; // savePreferredID 1
    Slot* fridge = nullptr;      // savePreferredID 0
    // Saves its choice under id 2.
    Slot* basket = nullptr;
    Slot* tray = nullptr;

    explicit SnackSession(int level = 10, int cash = 500, int snackSlots = 0) {
        assets->files["catalog.json"] = kSnackCatalog;
        store->SetInt("PlayerNewGame", 1);
        store->SetInt("PlayerLevel", level);
        store->SetInt("PlayerMoneyDollars", cash);
        Floor();
        // With 1, a single stack fills the snack inventory, which the test for a full inventory
        // needs. The default 0 still lets packs be bought.
        snacks->maxNumberOfSlots = snackSlots;
        GameObject* shelf = Shelf("Cooler", 0);
        fridgeSaved = AddSlot(shelf, "F1", SlotType::Fridge, "", 1);
        fridge = AddSlot(shelf, "F2", SlotType::Fridge);
        basket = AddSlot(Shelf("Stand", 300), "B1", SlotType::SnackBasket, "", 2);
        tray = AddSlot(Shelf("Trays", 600), "T1", SlotType::Tray);
        Result<GameObject*> placed = TemplateLibrary::Global().Instantiate("SnackChooser", scene);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // doesn't allow.
        EXPECT_TRUE(placed) << placed.Error();
        chooserRoot = *placed;
        // Starts closed, so a test that finds it active knows that something opened it.
        chooserRoot->SetActive(false);
        chooser = chooserRoot->GetComponent<SnackManager>();
        controller->snackManager = chooser;
        Begin();
    }

    // The name must be a child of Panel that carries a SnackBar, such as Left, Selected or Right.
    SnackBar* Card(const std::string& name) const {
        return chooserRoot->Find("Panel/" + name)->GetComponent<SnackBar>();
    }
    // The snack on a card, "" while the card is hidden.
    std::string Shown(const std::string& card) const {
        // A card can be hidden and still hold a snack, so both are checked. This Shown also hides
        // the one in ShelfSession that takes a slot; call that one with its class name in front.
        const SnackBar* bar = Card(card);
        return bar->GetGameObject()->ActiveSelf() && bar->selectedSnackItem ? bar->selectedSnackItem->hashName : "";
    }
    bool Arrow(const std::string& name) const { return chooserRoot->Find("Panel/" + name)->ActiveSelf(); }
    GameObject* PopupPanel() const { return popup->Find("Panel"); }
    std::string PopupText() const {
        // A closed popup reads as "", so words left from an earlier message can't pass for an open
        // one.
        return PopupPanel()->ActiveInHierarchy() ? LabelAt(PopupPanel(), "Text")->GetText() : "";
    }
    std::string PopupTitle() const {
        return PopupPanel()->ActiveInHierarchy() ? LabelAt(PopupPanel(), "TitleBar/Label")->GetText() : "";
    }
    // Clicks the right-hand button, which is BUY on an offer but OKAY on a plain message. It runs
    // no frames, so a test that waits for the next popup or for a window to close must run them
    // itself.
    void Buy() { ButtonAt(PopupPanel(), "ButtonR")->Click(); }
    // With true, whole amounts keep their cents, as in "$492.00", whereas card prices read "$8".
    std::string Cash() const { return controller->playerMoney.getMoneyString(true); }
};

} // namespace bakery::test
