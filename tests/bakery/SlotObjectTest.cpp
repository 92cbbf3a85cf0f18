/*
 * Puts stock into a two-slot shelf and checks the object that shows it: how many pieces and which
 * words appear, how it fades once sold out, and what a tap does. Tests build a OneShelf, change
 * the bakery inventory, and let at least one frame run before reading the object, because the
 * shelf catches up with the inventory on a frame. The object is then fetched from its slot, and
 * later changes to the stack are checked on that same object.
 */
#include <gtest/gtest.h>

#include "bakery/ShelfFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/system/Random.h"
#include "platform/ui/Image.h"

#include <set>

using namespace bakery;
using namespace bakery::test;

namespace {

// One tray slot (five pieces) and one bread slot (a single piece).
struct OneShelf : ShelfSession {
    Slot* tray = nullptr;
    Slot* bread = nullptr;
    OneShelf() {
        Floor();
        GameObject* shelf = Shelf("A", 10);
        tray = AddSlot(shelf, "Tray", SlotType::Tray);
        bread = AddSlot(shelf, "Bread", SlotType::Bread);
        // Begin comes last, so the session starts with both slots already on the shelf.
        Begin();
    }
    // Sets the stack to `quantity` the way sales and batches do.
    void SetQuantity(const std::shared_ptr<InventoryItem>& stack, int quantity) {
        // Turns the wanted total into a difference: going from 7 to 3 removes 4, going from 2 to 6
        // adds 4. An equal total changes nothing but still runs the frame. Add is given the item
        // and not the stack, so this relies on the item having just one stack that still has room.
        if (quantity < stack->quantity) bakeryInv->Remove(stack, true, stack->quantity - quantity);
        else if (quantity > stack->quantity) bakeryInv->Add(stack->item, quantity - stack->quantity, true);
        Frames(1);
    }
};

} // namespace

TEST(SlotObject, PiecesAndLabelFollowTheStack) {
    OneShelf t;
    auto stack = t.Stock(t.bakeryInv, "cookies", 7);
    t.Frames(1);
    SlotObject* o = t.Shown(t.tray);
    ASSERT_NE(o, nullptr);
    // The steps run on one object, each starting from the last one's pieces. A tray shows five at
    // most, so 7 and 6 both give 5 while the label keeps the true count. Going from 2 to 6 must
    // bring hidden pieces back, and a single piece has no label.
    const struct {
        int quantity;
        int shown;
        const char* label;
    } steps[] = {{7, 5, "x7"}, {3, 3, "x3"}, {2, 2, "x2"}, {6, 5, "x6"}, {4, 4, "x4"}, {1, 1, ""}};
    for (const auto& s : steps) {
        t.SetQuantity(stack, s.quantity);
        EXPECT_EQ(o->quantity, s.quantity);
        EXPECT_EQ(o->GetNumberOfShown(), s.shown) << s.quantity;
        EXPECT_EQ(t.LabelText(o), s.label) << s.quantity;
    }
    // Every piece shows the item's own picture.
    for (const auto& piece : o->displayObjects)
        EXPECT_EQ(piece->GetComponent<Image>()->sprite, "icons/products/sugar_cookies");
}

TEST(SlotObject, HidesTheRandomPiecesThatSell) {
    // Over several runs the piece left standing is not always the same one.
    std::set<std::string> survivors;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        OneShelf t;
        // Seeded after the shelf is built, so random draws during set-up can't shift the ones made
        // by the sale. Fixed seeds give the same survivors on each run of the test.
        Random::Current().Seed(seed);
        auto stack = t.Stock(t.bakeryInv, "cookies", 5);
        t.Frames(1);
        t.SetQuantity(stack, 1);
        for (const auto& piece : t.Shown(t.tray)->displayObjects)
            if (piece->ActiveSelf()) survivors.insert(piece->name);
    }
    // Each seed sells four of five and adds one name. If the pieces were hidden in a fixed order,
    // the set would hold a single name.
    EXPECT_GT(survivors.size(), 1u);
}

TEST(SlotObject, LeavesItsSlotAfterTheStackRunsOut) {
    const struct {
        const char* hash;
        bool trayItem;
        double gone; // seconds until the object has left
    } cases[] = {{"cookies", true, SlotObject::VANISH_SECONDS}, {"loaf", false, SlotObject::VANISH_SECONDS_SINGLE}};
    for (const auto& c : cases) {
        OneShelf t;
        Slot* slot = c.trayItem ? t.tray : t.bread;
        auto stack = t.Stock(t.bakeryInv, c.hash, 2);
        t.Frames(1);
        SlotObject* o = t.Shown(slot);
        t.bakeryInv->Remove(stack, true, 2);
        t.Frames(1);
        EXPECT_EQ(o->GetNumberOfShown(), 0) << c.hash;
        // The link to the stack is dropped at once, while the slot stays occupied until the fade
        // ends. Code that finds an object in a slot must therefore expect a null item.
        EXPECT_EQ(o->GetInventoryItem(), nullptr) << c.hash;
        EXPECT_TRUE(slot->isOccupied()) << c.hash;
        t.engine.RunFor(c.gone * 0.5);
        if (c.trayItem) {
            EXPECT_TRUE(slot->isOccupied()) << c.hash;
            // Half way out, half faded.
            EXPECT_NEAR(o->fadeGroup->GetAlpha(), 0.5f, 0.05f);
        }
        // The two halves add up to the full time, and the extra 0.05 seconds lets the frame that
        // removes the object run.
        t.engine.RunFor(c.gone * 0.5 + 0.05);
        EXPECT_FALSE(slot->isOccupied()) << c.hash;
    }
}

TEST(SlotObject, RequestTexts) {
    // One to five are spelled out and larger numbers use digits. The quotation marks belong to the
    // text, except for zero, which gives an empty string without them.
    const struct {
        int quantity;
        const char* text;
    } cases[] = {{0, ""},
                 {1, "\"One of these\""},
                 {2, "\"Two of these\""},
                 {3, "\"Three of these\""},
                 {4, "\"Four of these\""},
                 {5, "\"Five of these\""},
                 {6, "\"x6 of these\""},
                 {12, "\"x12 of these\""}};
    for (const auto& c : cases) EXPECT_EQ(SlotObject::RequestText(c.quantity), c.text) << c.quantity;
}

TEST(SlotObject, LabelPutsTheRequestBeforeTheNameBeforeTheCount) {
    OneShelf t;
    auto stack = t.Stock(t.bakeryInv, "cookies", 4);
    t.Frames(1);
    SlotObject* o = t.Shown(t.tray);
    EXPECT_FALSE(t.ArrowShown(o));
    o->showItemLabel = true;
    // Setting the flag alone doesn't redraw the label; SetQuantityText does.
    o->SetQuantityText();
    EXPECT_EQ(t.LabelText(o), "Cookies");
    InventoryItem line(stack->item, 2);
    o->SubmitRequestNotification(&line);
    // The words use the 2 of the order line, not the 4 in the stack.
    EXPECT_EQ(t.LabelText(o), "\"Two of these\"");
    EXPECT_TRUE(t.ArrowShown(o));
    // A line of nothing still marks the item, with no words.
    InventoryItem none(stack->item, 0);
    o->SubmitRequestNotification(&none);
    EXPECT_TRUE(t.ArrowShown(o));
    EXPECT_EQ(t.LabelText(o), "Cookies");
    // Null takes the mark away, unlike a line with quantity 0, which keeps the arrow.
    o->SubmitRequestNotification(nullptr);
    o->showItemLabel = false;
    o->SetQuantityText();
    EXPECT_FALSE(t.ArrowShown(o));
    EXPECT_EQ(t.LabelText(o), "x4");
}

TEST(SlotObject, TapShowsTheNameForThreeSecondsAndOpensTheDetails) {
    OneShelf t;
    t.Stock(t.bakeryInv, "cookies", 4);
    t.Frames(1);
    SlotObject* o = t.Shown(t.tray);
    o->ButtonPress();
    EXPECT_EQ(t.LabelText(o), "Cookies");
    EXPECT_TRUE(t.popup->Find("Panel")->ActiveInHierarchy());
    t.engine.RunFor(2.9);
    EXPECT_EQ(t.LabelText(o), "Cookies");
    // 2.9 and 0.2 make 3.1 seconds, just past the end of the name's time.
    t.engine.RunFor(0.2);
    EXPECT_EQ(t.LabelText(o), "x4");
    EXPECT_FALSE(o->showItemLabel);

    // Tapping again toggles the name without starting its three seconds over.
    o->ButtonPress();
    t.engine.RunFor(2.0);
    o->ButtonPress();
    EXPECT_EQ(t.LabelText(o), "x4");
    o->ButtonPress();
    EXPECT_EQ(t.LabelText(o), "Cookies");
    // 3.1 seconds after the first of these taps, but only 1.1 after the last. Had the last tap
    // started the time over, the name would still be up.
    t.engine.RunFor(1.1);
    EXPECT_EQ(t.LabelText(o), "x4");
}

TEST(SlotObject, ATapTheOrderTakesLeavesTheLabel) {
    OneShelf t;
    auto stack = t.Stock(t.bakeryInv, "cookies", 4);
    t.Frames(1);
    GameObject* receipt = t.scene.CreateObject("Receipt");
    t.controller->orderReceipt = receipt;
    std::vector<std::shared_ptr<InventoryItem>> rungUp;
    // Returning true claims the tap for the order, so neither the name nor the details popup
    // appears. The list also shows that the receipt is asked once, with the very stack on the
    // shelf.
    t.controller->orderReceiptTakes = [&](const std::shared_ptr<InventoryItem>& ii) {
        rungUp.push_back(ii);
        return true;
    };
    SlotObject* o = t.Shown(t.tray);
    o->ButtonPress();
    EXPECT_EQ(rungUp, std::vector<std::shared_ptr<InventoryItem>>{stack});
    EXPECT_EQ(t.LabelText(o), "x4");
    EXPECT_FALSE(t.popup->Find("Panel")->ActiveInHierarchy());
}

TEST(SlotObject, ATapOnAVanishingObjectDoesNothing) {
    OneShelf t;
    auto stack = t.Stock(t.bakeryInv, "cookies", 1);
    t.Frames(1);
    SlotObject* o = t.Shown(t.tray);
    t.bakeryInv->Remove(stack, true, 1);
    t.Frames(1);
    o->ButtonPress();
    EXPECT_TRUE(Log::Contains("SlotObject: InventoryItem is null.", LogLevel::Error));
    EXPECT_FALSE(t.popup->Find("Panel")->ActiveInHierarchy());
}
