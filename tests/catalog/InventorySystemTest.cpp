/*
 * Pins how stacks are added, split, removed, merged, saved and loaded. A stack has a slot number
 * and is saved under keys made of the inventory's tag, that slot and a field name, such as
 * Bakery1Quantity, so a second inventory with the same tag loads what the first one saved. The
 * list in memory has an order of its own that can differ from the slot order, and the expected
 * rows follow the list. A change is saved before its listeners hear of it; the tests count these
 * events and read the log for the outcome.
 */
#include <gtest/gtest.h>

#include "catalog/CatalogFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// Bakery inventory with cookies and brownies (stack limit 10) and loaf (4).
struct Stock : SessionTest {
    int events = 0;
    // A member of the derived struct is destroyed before the SessionTest base, so the connection
    // goes before anything the base owns.
    ScopedConnection listener;
    const Item* cookies;
    const Item* brownies;

    // A limit of 0 means no limit. The listener is attached last, so that setup does not count as
    // an event.
    explicit Stock(int maxSlots = 0) {
        Build(false);
        bakeryInv->maxNumberOfSlots = maxSlots;
        cookies = AnyItem("cookies");
        brownies = AnyItem("brownies");
        listener = bakeryInv->OnInventoryChange.Add([this] { ++events; });
    }
    using Rows = std::vector<std::pair<int, int>>; // (slot, quantity)
    // Rows come in list order and are not sorted by slot. Given an item, the stacks of other items
    // are left out.
    Rows Stacks(const Item* only = nullptr) const {
        Rows out;
        for (const auto& s : bakeryInv->inventory)
            if (!only || s->item == only) out.emplace_back(s->slot, s->quantity);
        return out;
    }
    // Each addition of 10 opens a slot of its own for an item with a limit of 10, so the number
    // passed is the number of slots used. The event count starts again at 0 afterwards.
    void Fill(const Item* item, int stacksOf10) {
        for (int i = 0; i < stacksOf10; ++i) bakeryInv->Add(item, 10, true);
        events = 0;
    }
};

} // namespace

TEST(InventorySystem, AddingTopsUpStacksThenOpensNewOnesInTheLowestFreeSlot) {
    {
        Stock t;
        t.bakeryInv->Add(t.cookies, 7, true);
        t.events = 0;
        // 7 + 5 = 12: slot 1 fills up to 10 and the other 2 open slot 2. Filling up on the way
        // raises no event of its own.
        EXPECT_TRUE(t.bakeryInv->Add(t.cookies, 5, true));
        EXPECT_EQ(t.Stacks(), (Stock::Rows{{1, 10}, {2, 2}}));
        EXPECT_EQ(t.events, 1) << "one event, for the new stack";
        EXPECT_TRUE(Log::Contains("Bakery: Cookies has reached a max quantity of 10. Adding difference of +2..."));
        EXPECT_TRUE(Log::Contains("Bakery: Cookies has been added. [ 2 / 10 ]"));
        EXPECT_TRUE(t.bakeryInv->inventory[0]->Flag_New_Item);
    }
    {
        Stock t;
        // What exceeds one stack is added first, by the same rule: 25 splits off 15, and 15 splits
        // off 5. So the 5 lands in slot 1 and the two tens follow.
        EXPECT_TRUE(t.bakeryInv->Add(t.cookies, 25, true));
        EXPECT_EQ(t.Stacks(), (Stock::Rows{{1, 5}, {2, 10}, {3, 10}})) << "the split-off rest comes first";
        EXPECT_EQ(t.events, 3);
    }
    {
        Stock t;
        const Item* water = t.AnyItem("water");
        const Item* shortbread = t.AnyItem("shortbread"); // limit 0: one stack grows forever
        t.bakeryInv->Add(shortbread, 500, true);
        // Water goes in between the two additions, so the open stack has to be found by its item
        // and not taken from the end of the list.
        t.bakeryInv->Add(water, 3, true);
        t.bakeryInv->Add(shortbread, 700, true);
        EXPECT_EQ(t.Stacks(shortbread), (Stock::Rows{{1, 1200}}));
        EXPECT_TRUE(Log::Contains("Bakery: Shortbread has increased quantity. [ +700 ]"));
        EXPECT_TRUE(Log::Contains("Bakery: Shortbread has been added. [ 500 ]"));
    }
}

// The test is stacks + quantity / 10, in whole numbers, against the limit. For 8 and 25 that is 8
// + 2 = 10, then 8 + 1 for the rest of 15 and 8 + 0 for the rest of 5, all before a stack is
// placed, so the three new stacks make 11. With ten stacks and one cookie the sum is only 10, so a
// full inventory is refused by a check of its own.
TEST(InventorySystem, SlotLimitCountsWholeStacksOfTheAddition) {
    const struct {
        int others, add;
        bool added;
        size_t stacksAfter;
    } cases[] = {
        {9, 10, true, 10},  // 9 + 10/10 = 10 is not above 10
        {9, 20, false, 9},  // 9 + 2 = 11
        {8, 25, true, 11},  // 8 + 2 passes; each split-off rest is tested on its own
        {10, 1, false, 10}, // already full
    };
    for (const auto& c : cases) {
        Stock t(10);
        t.Fill(t.brownies, c.others);
        // Fill has logged its own additions, and only the messages of the call below count.
        Log::Clear();
        EXPECT_EQ(t.bakeryInv->Add(t.cookies, c.add, true), c.added) << c.others << " + " << c.add;
        EXPECT_EQ(t.bakeryInv->inventory.size(), c.stacksAfter) << c.others << " + " << c.add;
        EXPECT_EQ(Log::Contains("Bakery: Inventory Full! Cannot add item.", LogLevel::Warning), !c.added);
        if (!c.added) {
            EXPECT_EQ(t.events, 0);
        }
    }
    // Full, but the whole addition fits into an existing stack: accepted. A part top-up is not made.
    Stock t(2);
    t.bakeryInv->Add(t.cookies, 4, true);
    t.bakeryInv->Add(t.brownies, 10, true);
    // 4 + 6 = 10 fits into the cookie stack, so no new slot is needed.
    EXPECT_TRUE(t.bakeryInv->Add(t.cookies, 6, true));
    EXPECT_FALSE(t.bakeryInv->Add(t.cookies, 1, true));
    EXPECT_TRUE(Log::Contains("Skipping full stack... "));
    t.bakeryInv->Remove(t.bakeryInv->inventory[0], true, 3);
    // 7 + 5 = 12 would leave 2 without a slot. The 7 is not raised to 10 first, so a false result
    // means that the caller still has all five.
    EXPECT_FALSE(t.bakeryInv->Add(t.cookies, 5, true));
    EXPECT_EQ(t.Stacks(t.cookies), (Stock::Rows{{1, 7}})) << "a refused addition changes nothing";
}

TEST(InventorySystem, RemovingByItemAndExactly) {
    Stock t;
    t.bakeryInv->Add(t.cookies, 10, true);
    t.bakeryInv->Add(t.cookies, 5, true);
    // Leaves 10 - 7 = 3 in slot 1, fewer than the 4 asked for next, so that request has to reach
    // the second stack.
    t.bakeryInv->Remove(t.bakeryInv->inventory[0], true, 7);
    ASSERT_EQ(t.Stacks(), (Stock::Rows{{1, 3}, {2, 5}}));
    t.events = 0;

    auto request = std::make_shared<InventoryItem>(t.cookies, 4);
    // Removing by item takes the amount from the request, not from the third argument. Slot 1
    // gives its 3 and is gone, and the missing 1 comes from slot 2, 5 - 1 = 4. The request object
    // is changed on the way and no longer says 4 afterwards.
    EXPECT_TRUE(t.bakeryInv->Remove(request, false, 0));
    EXPECT_EQ(t.Stacks(t.cookies), (Stock::Rows{{2, 4}}));
    EXPECT_EQ(request->quantity, 1) << "the request carries the excess on";
    EXPECT_TRUE(Log::Contains("Bakery: Cookies has been removed. [ 1 Excess ]"));
    EXPECT_EQ(t.events, 2) << "the inner removal raises its own event";

    t.bakeryInv->Add(std::make_shared<InventoryItem>(t.cookies, 9), true); // 4 + 9 > 10: tops up to 10, new stack 3
    // The new stack takes slot 1, which is free again, but stands at the end of the list.
    ASSERT_EQ(t.Stacks(t.cookies), (Stock::Rows{{2, 10}, {1, 3}}));
    std::shared_ptr<InventoryItem> small = t.bakeryInv->inventory.back();
    // The exact stack gives its 3 first, and the other 3 come from slot 2: 10 - 3 = 7.
    EXPECT_TRUE(t.bakeryInv->Remove(small, true, 6));
    EXPECT_EQ(t.Stacks(t.cookies), (Stock::Rows{{2, 7}})) << "the exact stack leaves, the other pays the rest";
    EXPECT_TRUE(Log::Contains("Bakery: Cookies has decreased quantity. [ -6 ] - Exact Item"));
    EXPECT_TRUE(Log::Contains("Bakery: Cookies has been removed. [ Exact Item ]"));
    EXPECT_FALSE(t.store->HasKey("Bakery1ItemHash")) << "an emptied stack's keys go at once";

    auto stranger = std::make_shared<InventoryItem>(t.cookies, 2);
    // This object is not in the list, though its item is. The removal goes on by item and takes
    // the 2 of the request instead of the 99: 7 - 2 = 5.
    EXPECT_TRUE(t.bakeryInv->Remove(stranger, true, 99));
    EXPECT_TRUE(Log::Contains("Bakery: Unable to remove exact reference. (Continuing to find item of same type)",
                              LogLevel::Warning));
    EXPECT_EQ(t.Stacks(t.cookies), (Stock::Rows{{2, 5}})) << "by item, with the request's own quantity";

    EXPECT_FALSE(t.bakeryInv->Remove(std::make_shared<InventoryItem>(t.AnyItem("loaf"), 1), false, 0));
    EXPECT_TRUE(Log::Contains("Bakery: No item removed."));
    // Asking for more than there is still returns true, so the result does not say that all 50
    // were taken.
    EXPECT_TRUE(t.bakeryInv->Remove(std::make_shared<InventoryItem>(t.cookies, 50), false, 0));
    EXPECT_TRUE(t.Stacks(t.cookies).empty()) << "more than there is empties every stack";
}

TEST(InventorySystem, EveryChangeIsSavedBeforeItsEventAndLoadsBack) {
    Stock t;
    std::vector<std::string> seen;
    // Reads the store inside the callback, so 4 and then 6 can only be seen if each save came
    // before its event. A top-up that fits completely does raise one.
    ScopedConnection check = t.bakeryInv->OnInventoryChange.Add([&] {
        seen.push_back(t.store->GetString("Bakery1ItemHash") + ":" +
                       std::to_string(t.store->GetInt("Bakery1Quantity")));
    });
    t.bakeryInv->Add(t.cookies, 4, true);
    t.bakeryInv->Add(t.cookies, 2, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"cookies:4", "cookies:6"}));
    t.bakeryInv->Add(t.AnyItem("loaf"), 3, true);
    EXPECT_EQ(t.store->GetInt("Bakery2Slot"), 2);

    // Has the same tag as the first inventory and therefore reads the same keys.
    InventorySystem* again = SessionTest::MakeInventory(t.scene.CreateObject("Copy"), "Bakery", 0);
    again->LoadInventory();
    EXPECT_TRUE(again->isLoaded);
    ASSERT_EQ(again->inventory.size(), 2u);
    EXPECT_EQ(again->inventory[0]->item, t.cookies) << "the shared catalog object, not a copy";
    EXPECT_EQ(again->inventory[1]->quantity, 3);
    EXPECT_EQ(again->Count("loaf"), 3);

    // With globalInventory off, the key has "Inventory" in front of the tag.
    t.pantry->globalInventory = false;
    t.pantry->Add(t.AnyItem("flour"), 8, true);
    EXPECT_EQ(t.store->GetString("InventoryPantry1ItemHash"), "flour");

    // Deletes only what is saved; whoever wants the stacks gone from memory as well has to clear
    // the list too.
    t.bakeryInv->DeleteInventory();
    EXPECT_FALSE(t.store->HasKey("Bakery1Quantity"));
    EXPECT_FALSE(t.store->HasKey("Bakery2ItemHash"));
    EXPECT_EQ(t.bakeryInv->inventory.size(), 2u) << "the stacks stay in the list";
}

TEST(InventorySystem, AnUnlimitedInventoryLoadsEveryStackWhereverItWasSaved) {
    Stock t;
    // Writes the three keys of a stack by hand, so that the gaps between slots can be chosen
    // freely.
    auto save = [&](int slot, const char* hash, int quantity) {
        const std::string n = std::to_string(slot);
        t.store->SetString("Bakery" + n + "ItemHash", hash);
        t.store->SetInt("Bakery" + n + "Quantity", quantity);
        t.store->SetInt("Bakery" + n + "Slot", slot);
    };
    for (int slot = 1; slot <= 25; slot += 2) save(slot, "cookies", slot);
    save(40, "loaf", 2);                               // after the low slots were sold out
    save(77, "ghost", 5);                              // an item gone from the catalog
    t.store->SetString("Bakery9ItemHashX", "cookies"); // not a stack key
    t.bakeryInv->LoadInventory();
    std::vector<int> slots;
    for (const auto& s : t.bakeryInv->inventory) slots.push_back(s->slot);
    // In order of number: sorted as text, 11 would come before 3. Slot 9 appears once in spite of
    // the similar key, and slot 77 is left out because its item is unknown.
    EXPECT_EQ(slots, (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 40}));
    EXPECT_TRUE(Log::Contains("ItemHash key found but item returned from Catalog is null!", LogLevel::Warning));
    EXPECT_TRUE(t.store->HasKey("Bakery77ItemHash")) << "the unknown stack's keys stay";

    // A slot limit changes nothing about what loads: a stack is never left behind.
    t.bakeryInv->maxNumberOfSlots = 10;
    // A second load replaces the list: 14 stacks again and not 28, although the limit is now 10.
    t.bakeryInv->LoadInventory();
    EXPECT_EQ(t.bakeryInv->inventory.size(), slots.size());
}

// In the first case the brownies take slots 1 to 8 and the cookies go to 9, 10 and 11 as 5, 10 and
// 10. A load that stopped at the limit of 10 would lose the last ten cookies.
TEST(InventorySystem, EveryStackOfASlotLimitedInventorySurvivesARestart) {
    const struct {
        int limit, others;
        const char* item;
        int add;
        size_t stacks;
    } cases[] = {
        {10, 8, "cookies", 25, 11},  // the spill past the limit must load too
        {12, 11, "cookies", 10, 12}, // the last slot
        {12, 11, "loaf", 3, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.others) + " + " + c.item + " x" + std::to_string(c.add));
        Stock t(c.limit);
        t.Fill(t.brownies, c.others);
        ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem(c.item), c.add, true));
        ASSERT_EQ(t.bakeryInv->inventory.size(), c.stacks);
        const Stock::Rows before = t.Stacks();

        InventorySystem* again = SessionTest::MakeInventory(t.scene.CreateObject("NextStart"), "Bakery", c.limit);
        again->LoadInventory();
        Stock::Rows after;
        for (const auto& s : again->inventory) after.emplace_back(s->slot, s->quantity);
        EXPECT_EQ(after, before);
        EXPECT_EQ(again->Count(c.item), c.add);
    }
}

TEST(InventorySystem, NothingOrLessIsRefusedAndChangesNothing) {
    for (int quantity : {0, -1, -25}) {
        Stock t;
        t.bakeryInv->Add(t.cookies, 4, true);
        t.events = 0;
        Log::Clear();
        // Cookies have a stack that could be topped up and brownies have none, so both ways
        // through an addition are tried. Simply added, -1 would turn the 4 into 3.
        EXPECT_FALSE(t.bakeryInv->Add(t.cookies, quantity, true)) << quantity;
        EXPECT_FALSE(t.bakeryInv->Add(t.brownies, quantity, true)) << quantity;
        EXPECT_EQ(t.Stacks(), (Stock::Rows{{1, 4}})) << quantity;
        EXPECT_EQ(t.store->GetInt("Bakery1Quantity"), 4) << quantity;
        EXPECT_FALSE(t.store->HasKey("Bakery2ItemHash")) << quantity;
        EXPECT_EQ(t.events, 0) << quantity;
        EXPECT_TRUE(Log::Contains("Bakery: Cannot add " + std::to_string(quantity) + " of Cookies.", LogLevel::Error));
    }
}

TEST(InventorySystem, OneMoreThanAStackIntoAnEmptyInventoryMakesTwoSavedStacks) {
    Stock t;
    // 11 is the smallest addition that has to be split with a limit of 10.
    EXPECT_TRUE(t.bakeryInv->Add(t.cookies, 11, true));
    EXPECT_EQ(t.Stacks(), (Stock::Rows{{1, 1}, {2, 10}})) << "the split-off rest comes first";
    EXPECT_EQ(t.store->GetInt("Bakery1Quantity"), 1);
    EXPECT_EQ(t.store->GetInt("Bakery2Quantity"), 10);
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 11);
}

TEST(InventorySystem, AMergeThatExactlyFillsTheStackLeavesNoEmptyStackBehind) {
    Stock t;
    t.bakeryInv->Add(t.cookies, 6, true);
    t.bakeryInv->Add(t.brownies, 10, true);
    // A full ten does not top up the 6 in slot 1 but opens slot 3, so taking 6 from it leaves the
    // 4 expected below.
    t.bakeryInv->Add(t.cookies, 10, true);
    t.bakeryInv->Remove(t.bakeryInv->inventory[2], true, 6);
    ASSERT_EQ(t.Stacks(), (Stock::Rows{{1, 6}, {2, 10}, {3, 4}}));
    // The first argument is the source slot, the second the target. 4 + 6 = 10 fills slot 1
    // exactly and leaves nothing for slot 3, whose keys have to go as well or the next load would
    // bring an empty stack back.
    EXPECT_TRUE(t.bakeryInv->Merge(3, 1));
    EXPECT_EQ(t.Stacks(), (Stock::Rows{{1, 10}, {2, 10}}));
    EXPECT_FALSE(t.store->HasKey("Bakery3ItemHash"));
    EXPECT_FALSE(t.store->HasKey("Bakery3Quantity"));
    InventorySystem* again = SessionTest::MakeInventory(t.scene.CreateObject("NextStart"), "Bakery", 0);
    again->LoadInventory();
    EXPECT_EQ(again->inventory.size(), 2u);
}

TEST(InventorySystem, MergeCombinesSwapsOrMovesAndKeepsTheStoreInStep) {
    Stock t;
    t.bakeryInv->Add(t.cookies, 10, true);  // slot 1
    t.bakeryInv->Add(t.brownies, 10, true); // slot 2
    t.bakeryInv->Add(t.cookies, 10, true);  // slot 3
    // Neither removal empties its stack, so the list positions stay valid: slot 3 keeps 6 and slot
    // 1 keeps 3.
    t.bakeryInv->Remove(t.bakeryInv->inventory[2], true, 4);
    t.bakeryInv->Remove(t.bakeryInv->inventory[0], true, 7);
    ASSERT_EQ(t.Stacks(), (Stock::Rows{{1, 3}, {2, 10}, {3, 6}}));

    // 6 + 3 = 9 is within the limit, so the source disappears into slot 1.
    EXPECT_TRUE(t.bakeryInv->Merge(3, 1));
    EXPECT_EQ(t.Stacks(), (Stock::Rows{{1, 9}, {2, 10}}));
    EXPECT_FALSE(t.store->HasKey("Bakery3ItemHash"));
    EXPECT_TRUE(t.bakeryInv->Merge(2, 1));
    EXPECT_EQ(t.Stacks(), (Stock::Rows{{1, 10}, {2, 9}})) << "different items swap slots";
    EXPECT_EQ(t.store->GetString("Bakery1ItemHash"), "brownies");
    // Slot 7 is empty, so the stack moves there. Its old keys must go, or a load would find the
    // same cookies in two slots.
    EXPECT_TRUE(t.bakeryInv->Merge(2, 7));
    EXPECT_EQ(t.Stacks(), (Stock::Rows{{1, 10}, {7, 9}}));
    EXPECT_FALSE(t.store->HasKey("Bakery2Quantity"));
    EXPECT_EQ(t.store->GetInt("Bakery7Quantity"), 9);
    // Slot 5 holds nothing to move.
    EXPECT_FALSE(t.bakeryInv->Merge(5, 1));
}

TEST(InventorySystem, ValueAndAccessByType) {
    Stock t;
    // With one star a cookie is worth $3.00 / 12 = $0.25; a locked one would count at cost. The
    // total is 1.00 + 2.50 + 15.00 = $18.50.
    t.SetStars("cookies", 1);
    t.bakeryInv->Add(t.cookies, 4, true);        // 4 x $0.25
    t.pantry->Add(t.AnyItem("sugar"), 10, true); // 10 x $0.25
    t.snacks->Add(t.AnyItem("water"), 12, true); // 12 x $1.25
    EXPECT_EQ(t.inventories->GetInventoriesValue().getMoneyString(true), "$18.50");
    EXPECT_EQ(Inventory::Pantry(), t.pantry);
    EXPECT_EQ(Inventory::GetInventoryFromType(Inventory::InventoryType::Snacks), t.snacks);
    EXPECT_EQ(Inventory::GetInventoryFromType(Inventory::InventoryType::Undefined), nullptr);
    EXPECT_TRUE(Log::Contains("InventorySystem not found from type: Undefined", LogLevel::Error));
    // Has asks for at least the given quantity: 10 are there, 11 are not.
    EXPECT_TRUE(t.pantry->Has(InventoryItem(t.AnyItem("sugar"), 10), false));
    EXPECT_FALSE(t.pantry->Has(InventoryItem(t.AnyItem("sugar"), 11), false));
    EXPECT_EQ(t.bakeryInv->getAvailableSlot(), 2);
}

TEST(InventorySystem, AStackLoadsFromItsOwnSlotWhenAskedForSlotMinusOne) {
    Stock t;
    t.bakeryInv->Add(t.cookies, 3, true);         // slot 1
    t.bakeryInv->Add(t.AnyItem("loaf"), 2, true); // slot 2
    InventoryItem stack;
    stack.slot = 2;
    // A slot of -1 means the stack's own slot field, which therefore has to be set before the
    // call.
    ASSERT_TRUE(stack.LoadData(t.bakeryInv->ppTag(), -1));
    EXPECT_EQ(stack.item, t.AnyItem("loaf"));
    EXPECT_EQ(stack.quantity, 2);
    EXPECT_EQ(stack.slot, 2);
    stack.slot = 9;
    EXPECT_FALSE(stack.LoadData(t.bakeryInv->ppTag(), -1)) << "nothing saved in slot 9";
}

// Treated as two stacks, the one in slot 1 would be added to itself, 3 + 3 = 6, and then removed
// as the emptied source. For 8 the sum of 16 exceeds the limit, which is the other way a merge can
// go.
TEST(InventorySystem, MergingAStackOntoItsOwnSlotChangesNothing) {
    for (int quantity : {3, 8}) { // fits twice into the limit of 10, and does not
        Stock t;
        t.bakeryInv->Add(t.cookies, quantity, true);
        t.events = 0;
        EXPECT_FALSE(t.bakeryInv->Merge(1, 1));
        EXPECT_EQ(t.Stacks(), (Stock::Rows{{1, quantity}})) << quantity;
        EXPECT_EQ(t.store->GetInt("Bakery1Quantity"), quantity) << quantity;
        EXPECT_EQ(t.events, 0);
    }
}
