/*
 * Provides a complete small game session for tests: an in-memory save, a catalog read from a text
 * in the test, and the inventories and controller that work on both. The constructor installs the
 * save and the asset source, Build creates the scene objects that read them, and the destructor
 * clears the scene again. Whatever a component should find when it loads must therefore be set
 * between construction and Build. The item helpers and SetStars work on the same catalog and save
 * that the components use.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "platform/content/AssetStore.h"
#include "platform/storage/PreferenceStore.h"

namespace bakery::test {

// Loose text files mounted as an archive.
class TextSource : public AssetStore::Source {
public:
    // Entry name to text. Tests may replace a text after mounting, because the fixture and the
    // asset store share this one source.
    std::map<std::string, std::string> files;
    std::vector<std::string> Entries() const override {
        std::vector<std::string> out;
        for (const auto& [name, text] : files) out.push_back(name);
        return out;
    }
    // An unknown entry gives nullopt, which keeps it apart from a file that exists but is empty.
    std::optional<AssetStore::Bytes> Read(std::string_view entry) const override {
        // The map's default ordering has no lookup by string_view, hence the temporary string.
        auto it = files.find(std::string(entry));
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

// A small catalog whose numbers are worked out by hand in the tests.
//   cookies (Cookie, makes 12, stack 10, bake 600): flour 10, sugar 4 | +sugar 2, eggs 2 | +eggs 1, cocoa 2
//     cost 2.00 / 3.50 / 6.00; authored prices 3.00 / 6.00 / 11.50
//   brownies, shortbread (Cookie), loaf (Bread, makes 1): simple recipes
inline const char* kFixtureCatalog = R"({
 "bakedItemsUnlockedAtStart": ["cookies", "loaf"],
 "ingredientItems": [
  {"hashName": "flour", "itemName": "Flour", "divisor": 4, "regularRate": 0.10, "regularOptionQuantity": 17},
  {"hashName": "sugar", "itemName": "Sugar", "divisor": 4, "regularRate": 0.25, "regularOptionQuantity": 9},
  {"hashName": "eggs", "itemName": "Eggs", "divisor": 1, "regularRate": 0.50, "regularOptionQuantity": 12},
  {"hashName": "cocoa", "itemName": "Cocoa", "divisor": 4, "regularRate": 1.00, "regularOptionQuantity": 3},
  {"hashName": "lemon_juice", "itemName": "Lemon Juice", "divisor": 1, "regularRate": 0.25, "regularOptionQuantity": 16}
 ],
 "bakedItems": [
  {"hashName": "cookies", "itemName": "Cookies", "category": "Cookie", "slotType": "Tray", "stackLimit": 10,
   "bakeTime": 600, "makesQuantity": 12,
   "sellPrice1Star": {"dollars": 3, "cents": 0}, "sellPrice2Star": {"dollars": 6, "cents": 0},
   "sellPrice3Star": {"dollars": 11, "cents": 50},
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 10}, {"ingredientHashName": "sugar", "quantity": 4}],
   "Star2_RecipeExtras": [{"ingredientHashName": "sugar", "quantity": 2}, {"ingredientHashName": "eggs", "quantity": 2}],
   "Star3_RecipeExtras": [{"ingredientHashName": "eggs", "quantity": 1}, {"ingredientHashName": "cocoa", "quantity": 2}]},
  {"hashName": "brownies", "itemName": "Brownies", "category": "Cookie", "slotType": "Tray", "stackLimit": 10,
   "bakeTime": 900, "makesQuantity": 10, "sellPrice1Star": {"dollars": 4, "cents": 0},
   "MainRecipe": [{"ingredientHashName": "cocoa", "quantity": 3}]},
  {"hashName": "shortbread", "itemName": "Shortbread", "category": "Cookie", "slotType": "Tray", "stackLimit": 0,
   "bakeTime": 100, "makesQuantity": 6, "MainRecipe": [{"ingredientHashName": "flour", "quantity": 8}]},
  {"hashName": "loaf", "itemName": "Loaf", "icon": "icons/products/loaf", "category": "Bread", "slotType": "Bread", "stackLimit": 4,
   "bakeTime": 1200, "makesQuantity": 1, "sellPrice1Star": {"dollars": 2, "cents": 0},
   "MainRecipe": [{"ingredientHashName": "flour", "quantity": 12}, {"ingredientHashName": "eggs", "quantity": 1},
                  {"ingredientHashName": "eggs", "quantity": 1}]}
 ],
 "snackItems": [
  {"hashName": "water", "itemName": "Water", "slotType": "Fridge", "stackLimit": 12,
   "basePrice": {"dollars": 1, "cents": 25}, "restockPrice": {"dollars": 8, "cents": 0}, "minLevel": 5}
 ],
 "upgrades": [
  {"hashName": "oven_2", "upgradeName": "Second Oven", "basePrice": {"dollars": 300, "cents": 0}, "minLevel": 3},
  {"hashName": "oven_3", "upgradeName": "Third Oven", "minLevel": 6, "prerequisiteUpgrades": ["oven_2"]}
 ]
})";

// An engine, an in-memory saved game and a mounted catalog text; Build() makes the
// main-scene objects in one batch, as a scene load would.
struct SessionTest : EngineTest {
    // Members of this struct are destroyed before the base part that brings the engine, so the
    // scene has to be emptied before these two go.
    std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>("");
    std::shared_ptr<TextSource> assets = std::make_shared<TextSource>();
    // These pointers stay null until Build sets them. The scene owns the objects, so none of them
    // may be used after the scene is reset.
    Catalog* catalog = nullptr;
    Inventory* inventories = nullptr;
    InventorySystem* bakeryInv = nullptr;
    InventorySystem* pantry = nullptr;
    InventorySystem* snacks = nullptr;
    GameController* controller = nullptr;

    explicit SessionTest(std::string catalogText = kFixtureCatalog) {
        Log::SetEcho(false);
        // Installed before any component exists, so that whatever loads during Build finds this
        // test's save and not another one.
        PreferenceStore::SetCurrent(store.get());
        assets->files["catalog.json"] = std::move(catalogText);
        // The mount name and the key in files together form the path that Build gives to the
        // catalog, testdata/catalog.json; a change to one needs the other.
        AssetStore::Current().Mount("testdata", assets);
    }
    // Components go while the store and assets they use still exist; the state
    // guard uninstalls both afterwards.
    ~SessionTest() { engine.ResetScene(""); }

    // withController false: only the catalog and the inventories.
    void Build(bool withController = true) {
        // The fields and links below are assigned after AddComponent, so they have to be complete
        // before EndBatch closes the batch.
        scene.BeginBatch();
        GameObject* root = scene.CreateObject("Main");
        catalog = root->AddComponent<Catalog>();
        catalog->catalogAsset = "testdata/catalog.json";
        // Without the controller this pointer stays null, and tests that touch the player's level
        // or money cannot run on such a session.
        if (withController) controller = root->CreateChild("GameController")->AddComponent<GameController>();
        GameObject* inv = root->CreateChild("Inventory");
        inventories = inv->AddComponent<Inventory>();
        bakeryInv = MakeInventory(inv, "Bakery", 0);
        pantry = MakeInventory(inv, "Pantry", 0);
        snacks = MakeInventory(inv, "Snacks", 0);
        inventories->_bakery = bakeryInv;
        inventories->_pantry = pantry;
        inventories->_snacks = snacks;
        scene.EndBatch();
    }

    // The name serves as object name and as data prefix, so two inventories with the same name
    // would share their prefix. Build passes 0 slots, with which items can still be added; a test
    // that wants a full inventory sets a limit afterwards.
    static InventorySystem* MakeInventory(GameObject* parent, const std::string& name, int maxSlots) {
        auto* system = parent->CreateChild(name)->AddComponent<InventorySystem>();
        system->dataPrefixTag = name;
        system->maxNumberOfSlots = maxSlots;
        return system;
    }

    // Finds baked products only by type; AnyItem below asks for the common Item type, as a pantry
    // does for ingredients.
    const BakedItem* Baked(const std::string& hash) const { return catalog->FindFromHash<BakedItem>(hash); }
    const Item* AnyItem(const std::string& hash) const { return catalog->FindFromHash<Item>(hash); }
    // Writes the raw number to the save without a range check, so a test can plant damaged values
    // such as 5 or 7. It works after Build too, because the items read their stars when asked.
    void SetStars(const std::string& hash, int stars) { store->SetInt("PlayerRecipeLevel_" + hash, stars); }
};

} // namespace bakery::test
