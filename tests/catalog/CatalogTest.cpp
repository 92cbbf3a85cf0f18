/*
 * Builds sessions from the fixture's own catalog or from JSON passed to SessionTest, then checks
 * what the loader kept, what it logged and what the typed lookup returns. Entries are held in
 * ordered lists, and the by-name maps and the prerequisite and start lists point to the same
 * objects, so the tests compare pointers. Bad input is expected to cost a field or an entry, or at
 * worst to leave the catalog empty, but not to stop the load. Input must be in place before Build,
 * which reads it.
 */
#include <gtest/gtest.h>

#include "catalog/CatalogFixture.h"

using namespace bakery;
using namespace bakery::test;

TEST(Catalog, LoadsTheListsInOrderAndFindsByHashAndType) {
    SessionTest t;
    t.Build(false);
    ASSERT_EQ(t.catalog->_bakedItems.size(), 4u);
    EXPECT_EQ(t.catalog->_bakedItems[2]->hashName, "shortbread") << "authored order is kept";
    EXPECT_EQ(t.catalog->_ingredientItems.size(), 5u);
    EXPECT_EQ(t.catalog->BakedItems.size(), 4u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);

    EXPECT_NE(t.catalog->FindFromHash<IngredientItem>("flour"), nullptr);
    // The type asked for is part of the lookup: flour exists but is no BakedItem, so the result is
    // null. A base type such as Item or SlotItem does find the derived object, as the next checks
    // show.
    EXPECT_EQ(t.catalog->FindFromHash<BakedItem>("flour"), nullptr);
    EXPECT_EQ(t.catalog->FindFromHash<Item>("cookies"), t.catalog->BakedItems.at("cookies"));
    EXPECT_EQ(t.catalog->FindFromHash<SlotItem>("water"), t.catalog->SnackItems.at("water"));
    EXPECT_EQ(t.catalog->FindFromHash<Item>("oven_2"), nullptr) << "an upgrade is no item";
    EXPECT_EQ(t.catalog->FindFromHash<CatalogObject>("nothing"), nullptr);

    const BakedItem* cookies = t.Baked("cookies");
    EXPECT_EQ(cookies->category, BakedItem::Categories::Cookie);
    EXPECT_EQ(cookies->slotType, SlotType::Tray);
    EXPECT_EQ(cookies->sellPrice3Star.dollars, 11);
    EXPECT_EQ(cookies->sellPrice3Star.cents, 50);
    const IngredientItem* flour = t.catalog->FindFromHash<IngredientItem>("flour");
    EXPECT_EQ(flour->measureSuffixPlural, "CUPS") << "unset fields keep their defaults";
    EXPECT_EQ(flour->platinumOptionQuantity, 170);
    const Upgrade* oven3 = t.catalog->FindFromHash<Upgrade>("oven_3");
    ASSERT_EQ(oven3->prerequisiteUpgrades.size(), 1u);
    // The authored name "oven_2" has been resolved to the very object in the Upgrades map, so
    // following a prerequisite needs no further lookup.
    EXPECT_EQ(oven3->prerequisiteUpgrades[0], t.catalog->Upgrades.at("oven_2"));
    ASSERT_EQ(t.catalog->bakedItemsUnlockedAtStart.size(), 2u);
    EXPECT_EQ(t.catalog->bakedItemsUnlockedAtStart[1], t.Baked("loaf"));
}

TEST(Catalog, SharedInstanceIsTheFirstCatalogAndALaterOneDoesNotReplaceIt) {
    SessionTest t;
    t.Build(false);
    EXPECT_EQ(Catalog::SharedInstance(), t.catalog);
    // A second live catalog must not take over while the first one still exists, so the pointer is
    // checked again after this one is added.
    auto* second = t.scene.CreateObject("Second")->AddComponent<Catalog>();
    second->catalogAsset = "testdata/catalog.json";
    EXPECT_EQ(Catalog::SharedInstance(), t.catalog);
    t.catalog->GetGameObject()->Destroy();
    // Destroy takes effect at the end of a frame, so one step has to run before the shared
    // instance can move on to the second catalog.
    t.engine.Step(0.016f);
    EXPECT_EQ(Catalog::SharedInstance(), second) << "once the cached one is gone the scene is searched again";
}

TEST(Catalog, BrokenEntriesAreReportedByNameAndLeftOutWithoutStoppingTheLoad) {
    // Names must be unique across the lists and not just within one: the upgrade "cake" clashes
    // with the baked item "cake". Pie carries four faults at once, which shows that reading goes
    // on after the first bad field. The number 17 stands where an object is expected.
    SessionTest t(R"({
     "bakedItemsUnlockedAtStart": ["cake", "ghost"],
     "ingredientItems": [{"hashName": "flour"}, {"hashName": ""}, {"hashName": "flour", "regularRate": 9}],
     "bakedItems": [
      {"hashName": "cake", "category": "Cake", "MainRecipe": [{"ingredientHashName": "unobtainium", "quantity": 2}]},
      {"hashName": "pie", "category": "Pastry", "bakeTime": "long", "colour": "red",
       "sellPrice1Star": {"dollars": 4, "cents": 150}},
      17
     ],
     "upgrades": [{"hashName": "cake", "prerequisiteUpgrades": ["missing"]}]
    })");
    t.Build(false);
    // The level is checked as well as the text, so the same words logged as a mere warning would
    // fail.
    auto errorFor = [](const std::string& text) { return Log::Contains(text, LogLevel::Error); };
    EXPECT_TRUE(errorFor("ingredientItems[1] has an empty hash name; left out"));
    EXPECT_TRUE(errorFor("ingredientItems[2] repeats the hash name 'flour' of ingredientItems[0]; left out"));
    EXPECT_TRUE(errorFor("upgrades[0] repeats the hash name 'cake' of bakedItems[0]; left out"));
    EXPECT_TRUE(errorFor("recipe of 'cake' names unknown ingredient 'unobtainium'"));
    EXPECT_TRUE(errorFor("bakedItems[1] 'pie': field \"category\" must be one of Undefined, Cake"));
    EXPECT_TRUE(errorFor("bakedItems[1] 'pie': field \"bakeTime\" must be a 32-bit integer"));
    EXPECT_TRUE(errorFor("bakedItems[1] 'pie': unknown field \"colour\" ignored"));
    EXPECT_TRUE(errorFor("bakedItems[1] 'pie': field \"sellPrice1Star\": money \"cents\" must be a whole number "
                         "within 0..99, found 150; default kept"));
    EXPECT_TRUE(errorFor("bakedItems[2] is not an object; left out"));
    EXPECT_TRUE(errorFor("start recipe 'ghost' is not a baked item of the catalog"));

    // Of the three ingredients, the one with an empty name and the repeated one are dropped, which
    // leaves 1.
    EXPECT_EQ(t.catalog->_ingredientItems.size(), 1u);
    // The repeated entry set regularRate to 9; finding 0 proves that it neither replaced the first
    // flour nor was merged into it.
    EXPECT_EQ(t.catalog->FindFromHash<IngredientItem>("flour")->regularRate, 0.0f) << "the first one stays";
    EXPECT_TRUE(t.catalog->_upgrades.empty());
    // Cake stays in the catalog although its recipe names an unknown ingredient; only the upgrade
    // of the same name is dropped.
    EXPECT_EQ(t.catalog->FindFromHash<Item>("cake"), t.Baked("cake")) << "the product keeps its name";
    EXPECT_EQ(t.Baked("pie")->bakeTime, 300) << "a bad field keeps its default";
    // Of "cake" and "ghost" only the first names a baked item, so one start recipe is left.
    EXPECT_EQ(t.catalog->bakedItemsUnlockedAtStart.size(), 1u);
}

TEST(Catalog, MissingOrDamagedAssetLeavesAnEmptyCatalog) {
    // Three ways to fail: no text at all, text that does not parse, and valid JSON whose root is
    // an array instead of an object.
    for (const char* text : {"", "{ not json", "[1, 2]"}) {
        SessionTest t(text);
        t.Build(false);
        EXPECT_TRUE(Log::Contains("testdata/catalog.json: not a catalog", LogLevel::Error)) << text;
        EXPECT_TRUE(t.catalog->_bakedItems.empty());
        // Counting recipes must also work with nothing loaded and give 0.
        EXPECT_EQ(BakedItem::NumberOfRecipes(BakedItem::Categories::Undefined, false, true), 0);
    }
    SessionTest t;
    // The fixture holds its asset from construction on and Build is what loads it, so clearing the
    // files in between makes the asset missing rather than damaged.
    t.assets->files.clear();
    t.Build(false);
    EXPECT_TRUE(Log::Contains("Catalog: asset 'testdata/catalog.json' not found", LogLevel::Error));
}
