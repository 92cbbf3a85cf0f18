/*
 * Runs the shipped shelves with the shipped catalog, so a mismatch between the two data sets fails
 * here. The fixture loads both and lets the shelves settle; the tests then unlock upgrades or add
 * stock and read which slot shows what. After unlocking, the re-sort flag has to be set before the
 * shelves are switched off and on.
 */
#include <gtest/gtest.h>

#include <set>

#include "bakery/ShelfFixture.h"
#include "catalog/Upgrade.h"
#include "core/MainStateController.h"
#include "platform/ui/CanvasGroup.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// The shipped shelves and catalog.
struct ShippedFloor : SessionTest {
    GameContent content;
    GameObject* shelves = nullptr;
    SlotManager* manager = nullptr;

    // Reads the catalog from the content files, where the other shelf tests pass in a small one of
    // their own.
    ShippedFloor() : SessionTest(ReadContentFile(ContentPath("data/catalog.json"))) {}
    void Begin() {
        Build();
        Result<GameObject*> made = TemplateLibrary::Global().Instantiate("Shelves", scene);
        // On failure only Begin ends, leaving shelves and manager null for the test that called
        // it.
        ASSERT_TRUE(made) << made.Error();
        shelves = *made;
        manager = shelves->GetComponent<SlotManager>();
        // Gives the shelves time to start and take their slots before anything is checked.
        engine.RunFor(0.2);
    }
    GameObject* Unit(const std::string& name) const { return shelves->Find("View/Content/" + name); }
    // The item shown in the unit's slot, "" when empty.
    std::string At(const std::string& unit, const std::string& slot) const {
        // The unit and slot names must exist in the shipped layout, since what is found is used
        // without a null check.
        const Slot* s = Unit(unit)->Find(slot)->GetComponent<Slot>();
        return ShelfSession::ShownItem(s);
    }
};

} // namespace

TEST(ShippedShelves, EveryShelfItemHasADrawnSlotObjectAndASlotOfItsKind) {
    ShippedFloor t;
    t.Begin();
    // Slots on shelves that must be bought count too, so everything is unlocked before the kinds
    // are gathered.
    for (const auto& [hash, upgrade] : t.catalog->Upgrades) upgrade->Unlock(true);
    // The flag is static and must be set before the screen is shown again, because showing it is
    // what picks up the new shelves.
    SlotManager::reSortSlots = true;
    t.shelves->SetActive(false);
    t.shelves->SetActive(true);
    t.engine.RunFor(0.2);
    // Gathers the kinds of slot the manager really holds. An item whose slotType is missing here
    // could be baked or bought but never displayed.
    std::set<SlotType> kinds;
    for (const auto& ref : t.manager->slots) kinds.insert(ref->slotType);
    std::vector<const SlotItem*> items;
    for (const auto& [hash, item] : t.catalog->BakedItems) items.push_back(item);
    for (const auto& [hash, item] : t.catalog->SnackItems) items.push_back(item);
    for (const SlotItem* item : items) {
        EXPECT_TRUE(kinds.count(item->slotType)) << item->hashName;
        Result<GameObject*> made = TemplateLibrary::Global().Instantiate(item->bakerySlotObject, t.scene);
        ASSERT_TRUE(made) << item->hashName << ": " << made.Error();
        const SlotObject* o = (*made)->GetComponent<SlotObject>();
        ASSERT_NE(o, nullptr) << item->bakerySlotObject;
        // With fewer than three pieces a display could hardly show a stack getting smaller.
        EXPECT_GE(o->displayObjects.size(), 3u) << item->bakerySlotObject;
        EXPECT_TRUE(o->quantityText && o->objSelectArrow && o->fadeGroup) << item->bakerySlotObject;
        (*made)->Destroy();
    }
}

TEST(ShippedShelves, StartingRecipesTakeTheirOwnTraysAndAnUpgradeShelfFillsOnceBought) {
    ShippedFloor t;
    t.Begin();
    EXPECT_FALSE(t.Unit("PastryShelf2")->ActiveSelf());
    EXPECT_TRUE(t.Unit("PastryShelf2Locked")->ActiveSelf());
    // Each starting recipe finds its own tray whatever the order; others take the nearest.
    for (const char* hash : {"glazed_donuts", "chocolate_chip_cookies", "sugar_cookies", "blueberry_muffins"}) {
        // Adds a full stack of each recipe, in an order unlike that of the trays. Glazed donuts
        // come first and still have to end up in Bottom/Slot3.
        t.bakeryInv->Add(t.AnyItem(hash), t.AnyItem(hash)->stackLimit, true);
        // Lets one item be placed before the next arrives, so that the arrival order really is put
        // to the test.
        t.engine.RunFor(0.05);
    }
    EXPECT_EQ(t.At("PastryShelf", "Bottom/Slot1"), "sugar_cookies");
    EXPECT_EQ(t.At("PastryShelf", "Bottom/Slot2"), "blueberry_muffins");
    EXPECT_EQ(t.At("PastryShelf", "Bottom/Slot3"), "glazed_donuts");
    EXPECT_EQ(t.At("PastryShelf", "Top/Slot1"), "chocolate_chip_cookies");

    // Fill the rest of the first shelf; the next tray has nowhere to go until bought.
    for (int i = 0; i < 2; ++i) t.bakeryInv->Add(t.AnyItem("oatmeal_cookies"), 72, true);
    t.engine.RunFor(0.05);
    // The stock accepts the donuts although no tray is free. The failed placement is only logged,
    // and the goods wait for a slot.
    t.bakeryInv->Add(t.AnyItem("sprinkle_donuts"), 24, true);
    t.engine.RunFor(0.05);
    EXPECT_TRUE(Log::Contains("Couldn't find a place for 'sprinkle_donuts'"));

    // What buying does: the upgrade saved, the flag set, the screen shown again.
    t.catalog->Upgrades.at("tray_shelf_2")->Unlock(true);
    SlotManager::reSortSlots = true;
    t.shelves->SetActive(false);
    t.shelves->SetActive(true);
    // The donuts are not added again: the stack that found no place earlier must now be set out on
    // the new shelf.
    t.engine.RunFor(0.2);
    EXPECT_TRUE(t.Unit("PastryShelf2")->ActiveSelf());
    EXPECT_FALSE(t.Unit("PastryShelf2Locked")->ActiveSelf());
    // Which of the six trays is used does not matter, so the matches are added up, each true
    // comparison counting as 1.
    int onNewShelf = 0;
    for (const char* slot : {"Top/Slot1", "Top/Slot2", "Top/Slot3", "Bottom/Slot1", "Bottom/Slot2", "Bottom/Slot3"})
        onNewShelf += t.At("PastryShelf2", slot) == "sprinkle_donuts";
    // Exactly one, because a second match would mean that the same stack is displayed twice.
    EXPECT_EQ(onNewShelf, 1);
}
