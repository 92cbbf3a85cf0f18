/*
 * Sets up the upgrade browser on top of the kitchen session, with nine upgrades of its own. Begin
 * saves the level and builds the browser hidden, Own marks upgrades as bought, and Open shows the
 * browser; Own belongs between the two, so that the list opens with those purchases counted. The
 * remaining helpers read what the cards and the popup show.
 */
#pragma once
#include <string>

#include "kitchen/KitchenFixture.h"
#include "progression/NotifyAvailableUpgrades.h"
#include "progression/UpgradeBar.h"
#include "progression/UpgradeManager.h"

namespace bakery::test {

// Nine upgrades at levels 1..9, "u7" needing "u2" first.
inline const char* kUpgradeCatalog = R"({
 "bakedItemsUnlockedAtStart": [], "ingredientItems": [], "bakedItems": [], "snackItems": [],
 "upgrades": [
  {"hashName": "u3", "upgradeName": "Three", "upgradeDesc": "third", "minLevel": 3, "basePrice": {"dollars": 30, "cents": 0}},
  {"hashName": "u1", "upgradeName": "One", "upgradeDesc": "first", "minLevel": 1, "basePrice": {"dollars": 10, "cents": 0}},
  {"hashName": "u2", "upgradeName": "Two", "upgradeDesc": "second", "minLevel": 2, "basePrice": {"dollars": 20, "cents": 0}},
  {"hashName": "u5", "upgradeName": "Five", "upgradeDesc": "fifth", "minLevel": 5, "basePrice": {"dollars": 50, "cents": 0}},
  {"hashName": "u4", "upgradeName": "Four", "upgradeDesc": "fourth", "minLevel": 4, "basePrice": {"dollars": 40, "cents": 0}},
  {"hashName": "u6", "upgradeName": "Six", "upgradeDesc": "sixth", "minLevel": 6, "basePrice": {"dollars": 60, "cents": 0}},
  {"hashName": "u7", "upgradeName": "Seven", "upgradeDesc": "seventh", "minLevel": 7, "basePrice": {"dollars": 70, "cents": 0},
   "prerequisiteUpgrades": ["u2"]},
  {"hashName": "u8", "upgradeName": "Eight", "upgradeDesc": "eighth", "minLevel": 8, "basePrice": {"dollars": 80, "cents": 0}},
  {"hashName": "u9", "upgradeName": "Nine", "upgradeDesc": "ninth", "minLevel": 9, "basePrice": {"dollars": 90, "cents": 0}}
 ]
})";

struct BrowserSession : KitchenSession {
    GameObject* browser = nullptr;
    UpgradeManager* manager = nullptr;

    // The catalogue and the saved level go in before the base Begin, so that they are in place
    // when the session starts.
    void Begin(int level) {
        assets->files["catalog.json"] = kUpgradeCatalog;
        store->SetInt("PlayerNewGame", 1);
        store->SetInt("PlayerLevel", level);
        KitchenSession::Begin(0, 0);
        browser = Place("UpgradeBrowser");
        browser->SetActive(false);
        manager = browser->Find("Panel")->GetComponent<UpgradeManager>();
    }
    // Writes the saved flag directly, with no charge and no check of level or prerequisites: u1
    // sets PlayerUpgradeu1 to 1.
    void Own(const std::string& hash) { store->SetInt("PlayerUpgrade" + hash, 1); }
    void Open() { browser->SetActive(true); }
    // The name must be an existing child of Panel that carries an UpgradeBar, such as Selected,
    // Left or Right.
    UpgradeBar* Card(const std::string& name) const {
        return browser->Find("Panel/" + name)->GetComponent<UpgradeBar>();
    }
    std::string Shown(const std::string& card) const {
        UpgradeBar* bar = Card(card);
        // A hidden card may still hold an upgrade, so its active state is checked first; hidden
        // and empty cards both give an empty string.
        return bar->GetGameObject()->ActiveSelf() && bar->selectedUpgrade ? bar->selectedUpgrade->hashName : "";
    }
    GameObject* PopupPanel() const { return popups->Find("Panel"); }
    std::string PopupText() const {
        return PopupPanel()->ActiveInHierarchy() ? LabelAt(PopupPanel(), "Text")->GetText() : "";
    }
};

} // namespace bakery::test
