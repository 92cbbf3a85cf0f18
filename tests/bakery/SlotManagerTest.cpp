#include <gtest/gtest.h>

#include "bakery/ShelfFixture.h"

using namespace bakery;
using namespace bakery::test;

TEST(SlotManager, SortsByDistanceFromTheCentreWithFridgesLastAsFound) {
    ShelfSession t;
    t.Floor();
    GameObject* far = t.Shelf("Far", 900);
    GameObject* near = t.Shelf("Near", 100);
    t.AddSlot(far, "FridgeA", SlotType::Fridge);
    t.AddSlot(far, "TrayFar", SlotType::Tray);
    t.AddSlot(near, "Broken", SlotType::Undefined);
    t.AddSlot(near, "FridgeB", SlotType::Fridge);
    t.AddSlot(near, "TrayNear", SlotType::Tray);
    t.AddSlot(t.Shelf("Middle", 400), "Bread", SlotType::Bread);
    t.Begin();
    // The scene search meets the far shelf first, and fridges keep that order.
    EXPECT_EQ(t.Order(), (std::vector<std::string>{"TrayNear", "Bread", "TrayFar", "FridgeA", "FridgeB"}));
    EXPECT_TRUE(Log::Contains("Slot Manager: Skipped 1 slot(s) with errors / warnings.", LogLevel::Warning));
    EXPECT_TRUE(t.manager->isSlotsReady());
}

TEST(SlotManager, PlacesByPreferenceThenByKind) {
    const struct {
        const char* name;
        std::vector<std::string> stock;    // in the order they reach the bakery
        std::vector<std::string> expected; // what Near, Mid, Far show
    } cases[] = {
        // Mid prefers muffins: they skip the nearer free tray.
        {"preferred", {"muffins"}, {"", "muffins", ""}},
        // A slot that prefers another item still takes any tray when nearest and free.
        {"kind first", {"cookies", "loaf"}, {"cookies", "", ""}},
        {"both", {"cookies", "muffins"}, {"cookies", "muffins", ""}},
        // Near is preferred by nobody, Mid by muffins: cookies, cookies then muffins.
        {"preferred taken", {"cookies", "cookies", "muffins"}, {"cookies", "cookies", "muffins"}},
    };
    for (const auto& c : cases) {
        ShelfSession t;
        t.Floor();
        Slot* nearSlot = t.AddSlot(t.Shelf("A", 50), "Near", SlotType::Tray);
        Slot* mid = t.AddSlot(t.Shelf("B", 300), "Mid", SlotType::Tray, "muffins");
        Slot* farSlot = t.AddSlot(t.Shelf("C", 600), "Far", SlotType::Tray);
        t.Begin();
        for (const auto& hash : c.stock) {
            // Separate stacks: each batch fills a whole stack.
            t.Stock(t.bakeryInv, hash, 10);
            t.Frames(1);
        }
        EXPECT_EQ((std::vector<std::string>{t.ShownItem(nearSlot), t.ShownItem(mid), t.ShownItem(farSlot)}), c.expected)
            << c.name;
    }
}

TEST(SlotManager, APreferringSlotTakenByAnotherItemSendsTheItemOn) {
    ShelfSession t;
    t.Floor();
    Slot* prefersA = t.AddSlot(t.Shelf("A", 10), "PrefersCookies", SlotType::Tray, "cookies");
    Slot* next = t.AddSlot(t.Shelf("B", 500), "Next", SlotType::Tray);
    t.Begin();
    t.Stock(t.bakeryInv, "muffins", 10);
    t.Frames(1);
    t.Stock(t.bakeryInv, "cookies", 10);
    t.Frames(1);
    EXPECT_EQ(t.ShownItem(prefersA), "muffins");
    EXPECT_EQ(t.ShownItem(next), "cookies");
}

TEST(SlotManager, PlacesEachStackOnceAndSaysWhenThereIsNoRoom) {
    ShelfSession t;
    t.Floor();
    Slot* tray = t.AddSlot(t.Shelf("A", 10), "Tray", SlotType::Tray);
    Slot* basket = t.AddSlot(t.Shelf("B", 200), "Basket", SlotType::SnackBasket);
    t.Begin();
    auto cookies = t.Stock(t.bakeryInv, "cookies", 4);
    t.Stock(t.snacks, "chips", 6);
    t.Frames(1);
    EXPECT_EQ(t.ShownItem(tray), "cookies");
    EXPECT_EQ(t.ShownItem(basket), "chips");
    // Topping the stack up changes the inventory but shows the same stack.
    t.Stock(t.bakeryInv, "cookies", 2);
    t.Frames(1);
    EXPECT_EQ(tray->GetGameObject()->ChildCount(), 1u);
    EXPECT_EQ(t.Shown(tray)->GetInventoryItem(), cookies);
    EXPECT_FALSE(Log::Contains("Couldn't find a place"));
    t.Stock(t.bakeryInv, "loaf", 1);
    t.Frames(1);
    EXPECT_TRUE(Log::Contains("Couldn't find a place for 'loaf'", LogLevel::Warning));
}

TEST(SlotManager, WaitsForAuthoredLeftoversToGoBeforePlacing) {
    ShelfSession t;
    t.Floor();
    GameObject* shelf = t.Shelf("A", 10);
    // An authored placeholder inside the slot, as a scene may ship one.
    t.scene.BeginBatch();
    GameObject* slotObject = shelf->Find("Row")->CreateChild("Tray");
    slotObject->tag = Slot::TAG;
    slotObject->CreateChild("Placeholder");
    auto* slot = slotObject->AddComponent<Slot>();
    slot->slotType = SlotType::Tray;
    slot->ignorePreferredItem = true;
    t.scene.EndBatch();
    // Saved before the session loads, so it is there on the very first frame.
    t.Stock(t.bakeryInv, "cookies", 4);
    t.Begin();
    t.Frames(2);
    EXPECT_FALSE(Log::Contains("Couldn't find a place"));
    ASSERT_EQ(slotObject->ChildCount(), 1u);
    EXPECT_NE(slotObject->Child(0)->name, "Placeholder");
    EXPECT_EQ(t.ShownItem(slot), "cookies");
}

// Selling out a stack leaves its object fading out in the slot for a moment; a batch
// arriving then must still get the place once the old object has gone, whether or
// not the shelves were hidden in between.
TEST(SlotManager, AStackArrivingWhileTheOldObjectFadesIsPlacedWhenItHasGone) {
    for (const bool hideShelves : {false, true}) {
        ShelfSession t;
        t.Floor();
        Slot* tray = t.AddSlot(t.Shelf("A", 10), "Tray", SlotType::Tray);
        t.Begin();
        auto first = t.Stock(t.bakeryInv, "cookies", 3);
        t.Frames(1);
        ASSERT_EQ(t.ShownItem(tray), "cookies");
        t.bakeryInv->Remove(first, true, 3);
        t.Frames(1);
        ASSERT_TRUE(t.Shown(tray)->isVanishing()) << hideShelves;
        t.Stock(t.bakeryInv, "muffins", 5);
        t.Frames(1);
        EXPECT_TRUE(Log::Contains("Couldn't find a place for 'muffins'")) << hideShelves;
        if (hideShelves) {
            tray->GetGameObject()->Parent()->SetActive(false);
            t.engine.RunFor(1.0);
            tray->GetGameObject()->Parent()->SetActive(true);
        }
        t.engine.RunFor(1.0);
        EXPECT_EQ(t.ShownItem(tray), "muffins") << hideShelves;
        EXPECT_EQ(tray->GetGameObject()->ChildCount(), 1u) << hideShelves;
    }
}

TEST(SlotManager, SortsAgainOnTheNextShowingAfterAnUpgrade) {
    ShelfSession t;
    t.Floor();
    GameObject* upgraded = t.Shelf("Upgrade", 20);
    Slot* added = t.AddSlot(upgraded, "New", SlotType::Bread);
    upgraded->SetActive(false);
    t.Begin();
    EXPECT_TRUE(t.Order().empty());
    t.Stock(t.bakeryInv, "loaf", 1);
    t.Frames(1);
    EXPECT_TRUE(Log::Contains("Couldn't find a place for 'loaf'"));

    upgraded->SetActive(true);
    SlotManager::reSortSlots = true;
    t.manager->GetGameObject()->SetActive(false);
    t.manager->GetGameObject()->SetActive(true);
    EXPECT_FALSE(SlotManager::reSortSlots);
    t.Frames(2);
    EXPECT_EQ(t.Order(), std::vector<std::string>{"New"});
    EXPECT_EQ(t.ShownItem(added), "loaf");
}

TEST(SlotManager, TellsWhatIsOnShow) {
    ShelfSession t;
    t.Floor();
    Slot* tray = t.AddSlot(t.Shelf("A", 10), "Tray", SlotType::Tray);
    t.Begin();
    auto cookies = t.Stock(t.bakeryInv, "cookies", 2);
    t.Frames(1);
    InventoryItem askCookies(t.AnyItem("cookies"), 1);
    InventoryItem askMuffins(t.AnyItem("muffins"), 1);
    EXPECT_TRUE(t.manager->isAvailableOnShelf(&askCookies));
    EXPECT_FALSE(t.manager->isAvailableOnShelf(&askMuffins));
    EXPECT_FALSE(t.manager->isAvailableOnShelf(nullptr));
    EXPECT_TRUE(Log::Contains("InventoryItem is null!", LogLevel::Warning));
    // A fading object no longer counts.
    t.bakeryInv->Remove(cookies, true, 2);
    t.Frames(1);
    ASSERT_TRUE(t.Shown(tray)->isVanishing());
    EXPECT_FALSE(t.manager->isAvailableOnShelf(&askCookies));
    EXPECT_TRUE(Log::Contains("SlotObject InventoryItem is null!", LogLevel::Warning));
}

TEST(SlotManager, MarksEveryObjectOfAnOrderLineAndScrollsToTheFirstWhenFar) {
    const struct {
        float firstShelfX;
        float contentAfter; // the content's x after the order
    } cases[] = {
        {400, 0},            // within 500: stays
        {1200, -1200 + 260}, // snapped to the shelf, then 260 back in
    };
    for (const auto& c : cases) {
        ShelfSession t;
        t.Floor();
        // The first shelf in placement order is the one nearest the centre.
        Slot* first = t.AddSlot(t.Shelf("First", c.firstShelfX), "One", SlotType::Tray);
        Slot* second = t.AddSlot(t.Shelf("Second", 2000), "Two", SlotType::Tray);
        Slot* other = t.AddSlot(t.Shelf("Third", 2400), "Three", SlotType::Tray);
        t.Begin();
        t.Stock(t.bakeryInv, "cookies", 10);
        t.Stock(t.bakeryInv, "cookies", 10);
        t.Stock(t.bakeryInv, "muffins", 10);
        t.Frames(1);
        ASSERT_EQ(t.ShownItem(first), "cookies");
        ASSERT_EQ(t.ShownItem(second), "cookies");
        InventoryItem line(t.AnyItem("cookies"), 6);
        t.manager->NewOrder(&line, false);
        for (const Slot* s : {first, second}) {
            EXPECT_TRUE(t.ArrowShown(t.Shown(s))) << c.firstShelfX;
            EXPECT_EQ(t.LabelText(t.Shown(s)), "\"x6 of these\"") << c.firstShelfX;
        }
        EXPECT_FALSE(t.ArrowShown(t.Shown(other)));
        EXPECT_FLOAT_EQ(t.contentObject->rect.AnchoredPosition().x, c.contentAfter) << c.firstShelfX;
        EXPECT_TRUE(Log::Contains("Shelf distance: " + std::to_string(int(c.firstShelfX)))) << c.firstShelfX;

        t.manager->NewOrder(&line, true);
        EXPECT_FALSE(t.ArrowShown(t.Shown(first)));
        EXPECT_EQ(t.LabelText(t.Shown(first)), "x10");
        t.manager->NewOrder(&line, false);
        t.manager->ClearOrder();
        for (const Slot* s : {first, second}) EXPECT_FALSE(t.ArrowShown(t.Shown(s)));
    }
}
