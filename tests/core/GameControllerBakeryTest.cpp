/*
 * Checks what a tap on a stack of baked goods or snacks does. Each case builds a fresh shelf
 * session, stocks an item and passes the stack to BakeryItemSelected. With no order open, the
 * details popup is filled in and the stack stays selected until the popup is dismissed or the
 * price editor completes. An open receipt or offer keeps the popup shut and the selection empty.
 * Plain scene objects and callbacks set on the controller stand in for the order screens and the
 * editor.
 */
#include <gtest/gtest.h>

#include "bakery/ShelfFixture.h"
#include "core/TextFormat.h"
#include "platform/ui/Image.h"

using namespace bakery;
using namespace bakery::test;

namespace {

struct CounterShelf : ShelfSession {
    CounterShelf() {
        Floor();
        GameObject* shelf = Shelf("A", 10);
        AddSlot(shelf, "Tray", SlotType::Tray);
        AddSlot(shelf, "Basket", SlotType::SnackBasket);
        Begin();
    }
    GameObject* Panel() const { return popup->Find("Panel"); }
    std::string Text(const std::string& path) const { return LabelAt(Panel(), path)->GetText(); }
};

} // namespace

TEST(BakeryItemSelected, OpensTheDetailsOfTheTappedStack) {
    const struct {
        const char* hash;
        bool baked;
        int stock;
        const char* left;
        // The snack has no left label to compare: its left button must be hidden, so that text is
        // read for baked goods only.
        const char* right;
    } cases[] = {{"cookies", true, 13, "EDIT PRICE", "CANCEL"}, {"chips", false, 30, "", "OKAY"}};
    for (const auto& c : cases) {
        CounterShelf t;
        t.SetStars("cookies", 1);
        InventorySystem* inventory = c.baked ? t.bakeryInv : t.snacks;
        // Two stacks: the popup counts them both.
        const int limit = t.AnyItem(c.hash)->stackLimit;
        // Both stock figures must exceed the item's stack limit, or the second call gets nothing
        // to add. If the limit were 10, 13 cookies would become stacks of 10 and 3: the popup
        // would say x13, while the register would price the 10 tapped.
        auto stack = t.Stock(inventory, c.hash, limit);
        t.Stock(inventory, c.hash, c.stock - limit);
        Label* cashRegister = t.scene.CreateObject("Register")->AddComponent<Label>();
        t.controller->cashRegisterText = cashRegister;
        EXPECT_TRUE(t.controller->BakeryItemSelected(stack));
        EXPECT_EQ(t.controller->selectedItem, stack);
        ASSERT_TRUE(t.Panel()->ActiveInHierarchy()) << c.hash;
        const Item* item = t.AnyItem(c.hash);
        const Money price = c.baked ? t.Baked(c.hash)->getPriceWithMarkup(true) : item->basePrice;
        EXPECT_EQ(t.Text("TitleBar/Label"), item->itemName);
        EXPECT_EQ(t.Text("Text"), "In total you have\nx" + std::to_string(c.stock) + "\n----------------\nSells for\n" +
                                      price.getMoneyString(true) + " each");
        EXPECT_EQ(t.Panel()->Find("Icon")->GetComponentInChildren<Image>(true)->sprite, item->icon);
        EXPECT_EQ(t.Panel()->Find("ButtonL")->ActiveSelf(), c.baked) << c.hash;
        if (c.baked) {
            EXPECT_EQ(t.Text("ButtonL/Label"), c.left);
        }
        EXPECT_EQ(t.Text("ButtonR/Label"), c.right);
        // The register prices the tapped stack alone: its pieces at the price of one.
        EXPECT_EQ(cashRegister->GetText(), FormatF2(price.getMoneyValue() * float(limit))) << c.hash;
        // Either way out of the popup forgets the stack.
        ButtonAt(t.Panel(), "ButtonR")->Click();
        EXPECT_EQ(t.controller->selectedItem, nullptr) << c.hash;
    }
}

TEST(BakeryItemSelected, AnOpenOrderTakesTheTapOrIgnoresIt) {
    const struct {
        bool receipt;
        bool offer;
        bool takes;
        // The result is false only when the receipt takes the stack. A receipt that refuses it and
        // an open offer both give true, and the offer case must not reach the callback at all.
        bool result;
    } cases[] = {{true, false, true, false}, {true, false, false, true}, {false, true, true, true}};
    for (const auto& c : cases) {
        CounterShelf t;
        auto stack = t.Stock(t.bakeryInv, "cookies", 4);
        GameObject* receipt = t.scene.CreateObject("Receipt");
        GameObject* offer = t.scene.CreateObject("Offer");
        receipt->SetActive(c.receipt);
        offer->SetActive(c.offer);
        t.controller->orderReceipt = receipt;
        t.controller->orderPopup = offer;
        int asked = 0;
        t.controller->orderReceiptTakes = [&](const std::shared_ptr<InventoryItem>&) {
            ++asked;
            return c.takes;
        };
        // Drops anything logged during setup, so that a line naming the item can only come from
        // the tap. An ignored tap logs one and a taken stack does not.
        Log::Clear();
        EXPECT_EQ(t.controller->BakeryItemSelected(stack), c.result);
        EXPECT_EQ(asked, c.receipt ? 1 : 0);
        EXPECT_EQ(Log::Contains("Cookies", LogLevel::Info), c.result);
        EXPECT_FALSE(t.Panel()->ActiveInHierarchy());
        EXPECT_EQ(t.controller->selectedItem, nullptr);
    }
}

TEST(BakeryItemSelected, EditPriceOpensTheEditorForTheStackUntilItCloses) {
    CounterShelf t;
    auto stack = t.Stock(t.bakeryInv, "cookies", 4);
    GameObject* editor = t.scene.CreateObject("PriceEditor");
    // Hidden beforehand, so the check inside the callback proves that the controller showed it.
    editor->SetActive(false);
    t.controller->popupEditItemPrice = editor;
    std::shared_ptr<InventoryItem> edited;
    t.controller->priceEditorInit = [&](const std::shared_ptr<InventoryItem>& ii) {
        // Shown before it is filled in.
        EXPECT_TRUE(editor->ActiveSelf());
        edited = ii;
    };
    t.controller->BakeryItemSelected(stack);
    ButtonAt(t.Panel(), "ButtonL")->Click();
    EXPECT_EQ(edited, stack);
    // Unlike the right button, this one keeps the stack selected while the editor works on it;
    // completing the edit is what clears it.
    EXPECT_EQ(t.controller->selectedItem, stack);
    t.controller->EditItemPriceComplete(true);
    EXPECT_EQ(t.controller->selectedItem, nullptr);
}
