/*
 * Checks what a slot makes of its own settings at start-up: warnings about a bad set-up, the
 * invisible backdrop, and a preferred snack read from the store, which then steers placement.
 * Slots built by hand get their fields between BeginBatch and EndBatch, because the component
 * exists before its fields are filled in and must not be judged until the batch ends.
 */
#include <gtest/gtest.h>

#include "bakery/ShelfFixture.h"
#include "platform/ui/Image.h"

using namespace bakery;
using namespace bakery::test;

TEST(Slot, SaysWhatIsWrongWithItsSetUp) {
    // Each faulty row breaks one rule only, so one warning is expected. An empty preference is
    // fine when preferences are ignored, which is why the row without a type sets that flag.
    const struct {
        const char* tag;
        SlotType type;
        const char* preferred;
        bool ignorePreferred;
        const char* warning; // "" for none
    } cases[] = {
        {Slot::TAG, SlotType::Tray, "cookies", false, ""},
        {Slot::TAG, SlotType::Tray, "", true, ""},
        {"Other", SlotType::Tray, "cookies", false, "A/S: Tag not set to 'Slot'"},
        {Slot::TAG, SlotType::Undefined, "", true, "A/S: Slot type not set!"},
        {Slot::TAG, SlotType::Tray, "", false, "A/S: No preferred item set!"},
        {Slot::TAG, SlotType::Bread, "cookies", false, "A/S: Preferred item slot type doesn't match slot type!"},
    };
    for (const auto& c : cases) {
        ShelfSession t;
        t.Floor();
        GameObject* row = t.Shelf("A", 0)->Find("Row");
        // Drops whatever building the floor logged, so the count below covers this slot alone.
        Log::Clear();
        t.scene.BeginBatch();
        GameObject* o = row->CreateChild("S");
        o->tag = c.tag;
        auto* slot = o->AddComponent<Slot>();
        slot->slotType = c.type;
        slot->preferredItemHash = c.preferred;
        slot->ignorePreferredItem = c.ignorePreferred;
        t.scene.EndBatch();
        EXPECT_EQ(Log::Count(LogLevel::Warning), *c.warning ? 1 : 0) << c.warning;
        if (*c.warning) {
            EXPECT_TRUE(Log::Contains(c.warning, LogLevel::Warning));
        }
    }
}

TEST(Slot, BackdropTurnsInvisibleButKeepsItsColour) {
    ShelfSession t;
    t.Floor();
    t.scene.BeginBatch();
    GameObject* o = t.Shelf("A", 0)->Find("Row")->CreateChild("S");
    o->tag = Slot::TAG;
    auto* image = o->AddComponent<Image>();
    image->SetColor(Color{0.2f, 0.4f, 0.6f, 1});
    auto* slot = o->AddComponent<Slot>();
    slot->slotType = SlotType::Tray;
    slot->ignorePreferredItem = true;
    t.scene.EndBatch();
    EXPECT_FLOAT_EQ(image->GetColor().a, 0);
    EXPECT_FLOAT_EQ(image->GetColor().g, 0.4f);
}

TEST(Slot, TakesItsSavedPreferredSnack) {
    const struct {
        int32_t saveId;
        const char* saved;
        const char* preferred; // hash name, "" for none
    } cases[] = {{1, "chips", "chips"}, {1, "", "water"}, {1, "no_such_snack", "water"}, {0, "chips", "water"}};
    for (const auto& c : cases) {
        ShelfSession t;
        t.Floor();
        // The key is a fixed prefix, the slot type and the save id. The choice is stored under id
        // 1 in all four runs, so the last row shows that a slot with id 0 keeps its authored
        // snack. An empty or unknown saved name falls back to it too.
        t.store->SetString("PlayerPreferredSlotSnackBasket1", c.saved);
        EXPECT_EQ(Slot::PreferredKey(SlotType::SnackBasket, 1), "PlayerPreferredSlotSnackBasket1");
        // Authored with another snack, which a saved choice replaces.
        Slot* slot = t.AddSlot(t.Shelf("A", 0), "Basket", SlotType::SnackBasket, "water", c.saveId);
        t.Begin();
        ASSERT_NE(slot->preferredItem, nullptr);
        EXPECT_EQ(slot->preferredItem->hashName, c.preferred) << c.saved << " " << c.saveId;
    }
}

TEST(Slot, PreferredSnackGetsItsBasketFirst) {
    ShelfSession t;
    t.Floor();
    t.store->SetString("PlayerPreferredSlotSnackBasket2", "chips");
    Slot* nearSlot = t.AddSlot(t.Shelf("A", 0), "Near", SlotType::SnackBasket);
    // No snack is authored here, so the preference can only come from the store under id 2. It
    // outweighs distance: the chips pass the free basket at 0 for the one at 600.
    Slot* chosen = t.AddSlot(t.Shelf("B", 600), "Chosen", SlotType::SnackBasket, "", 2);
    t.Begin();
    t.Stock(t.snacks, "chips", 5);
    t.Frames(1);
    EXPECT_EQ(t.ShownItem(chosen), "chips");
    EXPECT_FALSE(nearSlot->isOccupied());
}
