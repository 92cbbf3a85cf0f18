/*
 * Plays customer orders through the counter screens and checks stock, money, texts and icons after
 * each move. An order is shown in the popup by ServeCustomer, opened as a receipt by
 * AcceptCustomerOrder, filled by taps on stock, and then completed or cancelled. Snacks are
 * collected when the receipt opens, while baked goods wait for a tap. Stock changes at once, but
 * the payment arrives after a delay, so the tests advance the engine clock before reading the
 * player's money. The stored order number moves on completion, not on opening or cancelling.
 */
#include "bakery/OrderReceipt.h"

#include <gtest/gtest.h>

#include "bakery/CounterFixture.h"
#include "bakery/OrderLines.h"
#include "core/PopupManager.h"
#include "core/Statistics.h"
#include "platform/anim/Animator.h"
#include "core/TextFormat.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// Cookies 10, loaf 4 in the bakery; 2 bottles of water among the snacks.
struct ReceiptSession : CounterSession {
    // The checks here are EXPECT because gtest's ASSERT macros return from the function and cannot
    // be used in a constructor.
    ReceiptSession() {
        Open();
        NoArrivals();
        EXPECT_TRUE(bakeryInv->Add(AnyItem("cookies"), 10, true));
        EXPECT_TRUE(bakeryInv->Add(AnyItem("loaf"), 4, true));
        EXPECT_TRUE(snacks->Add(AnyItem("water"), 2, true));
        engine.Step(1.0f / 60);
    }
    Money Each(const std::string& hash) const { return Baked(hash)->getPriceWithMarkup(true); }
    // Multiplies whole cents, so expected totals carry no floating-point rounding.
    int64_t Cents(const std::string& hash, int n) const { return Each(hash).TotalCents() * n; }
    const std::string& Text(const Ref<Label>& l) const { return l->GetText(); }
    bool Check(const Ref<ReceiptIcon>& i) const { return i->objCheck->ActiveSelf(); }
    // A refused line shows both the cross and the strike line; false means at least one of them is
    // hidden, not that the check mark is shown.
    bool Cross(const Ref<ReceiptIcon>& i) const { return i->objCross->ActiveSelf() && i->objLine->ActiveSelf(); }
    // Looks the stack up anew for each tap and passes on whether the receipt took a line for it.
    bool Tap(const std::string& hash) { return receipt->BakeryItemSelected(Stack(bakeryInv, hash)); }
};

} // namespace

// Each line meets a different stock level: 3 of 10 cookies and 1 of 2 waters can be served, while
// 5 loaves against 4 and a shortbread against none cannot. A quantity of one leaves its label
// blank.
TEST(OrderScreens, ThePopupShowsWhatTheShopCanServe) {
    ReceiptSession t;
    // An old amount is put on the register first, so that the later "0.00" proves serving a
    // customer resets it.
    t.registerText->SetText("12.00");
    Customer* c = t.Waiting({{"cookies", 3}, {"loaf", 5}, {"water", 1}, {"shortbread", 1}});
    t.controller->ServeCustomer(c);
    EXPECT_TRUE(t.popup->GetGameObject()->ActiveSelf());
    EXPECT_EQ(t.popup->customerName->GetText(), "Pat Doe");
    EXPECT_EQ(t.registerText->GetText(), "0.00");
    const struct {
        Ref<ReceiptIcon> icon;
        Ref<Label> quantity;
        bool check;
        std::string text;
    } lines[] = {{t.popup->receiptIcon1, t.popup->quantityText1, true, "3x"},
                 {t.popup->receiptIcon2, t.popup->quantityText2, false, "5x"},
                 {t.popup->receiptIcon3, t.popup->quantityText3, true, ""},
                 {t.popup->receiptIcon4, t.popup->quantityText4, false, ""}};
    for (const auto& l : lines) {
        EXPECT_TRUE(l.icon->GetGameObject()->ActiveSelf());
        EXPECT_EQ(t.Check(l.icon), l.check) << l.text;
        EXPECT_EQ(t.Cross(l.icon), !l.check) << l.text;
        EXPECT_EQ(l.quantity->GetText(), l.text);
    }
    EXPECT_FALSE(t.receipt->GetGameObject()->ActiveSelf());

    t.controller->AcceptCustomerOrder();
    EXPECT_TRUE(t.receipt->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(t.showcaseIcon->GetGameObject()->Parent()->ActiveSelf()) << "the snack goes into the showcase";
    EXPECT_EQ(t.showcaseIcon->sprite, t.AnyItem("water")->icon);
}

// The number shown is the stored one plus one, padded to eight digits. Height follows the lines
// that are printed, not the lines ordered, so this order of two gets the height for one.
TEST(OrderScreens, TheReceiptIsNumberedAndSizedForItsShownLines) {
    ReceiptSession t;
    Customer* c = t.Waiting({{"cookies", 1}, {"brownies", 1}});
    t.Accept(c);
    EXPECT_EQ(t.Text(t.receipt->customerInfoText), "ORDER #00000001\nCUSTOMER: Pat Doe");
    EXPECT_FLOAT_EQ(t.receipt->GetGameObject()->rect.SizeDelta().y, OrderReceipt::HEIGHT_1_ITEM)
        << "the locked brownies are left off";
    EXPECT_EQ(t.Text(t.receipt->orderText), "1x " + std::string("COOKIES") + "\n");

    const struct {
        int lines;
        float height;
    } sizes[] = {{2, 620}, {3, 685}, {4, 762}, {1, 560}, {0, 560}, {5, 560}};
    // Counts from 1 to 4 have their own height; 0 and 5 lie outside the range, fall back to the
    // one-line height of 560 and log a warning with the count.
    for (const auto& s : sizes) {
        t.receipt->SetReceiptSize(s.lines);
        EXPECT_FLOAT_EQ(t.receipt->GetGameObject()->rect.SizeDelta().y, s.height) << s.lines;
    }
    EXPECT_TRUE(Log::Contains("Order larger than max? (5)", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("Order larger than max? (0)", LogLevel::Warning));

    // With 41 stored the next receipt reads 42.
    GamePrefs().SetInt(OrderReceipt::ORDER_NUMBER_KEY, 41);
    t.receipt->NewOrder(c);
    EXPECT_EQ(t.Text(t.receipt->customerInfoText), "ORDER #00000042\nCUSTOMER: Pat Doe");
}

// A line the receipt leaves off (a recipe not unlocked) closes up the lines below
// it, and their pictures go with them, each beside its own line.
TEST(OrderScreens, APictureStandsBesideItsLineWhenALineAboveIsLeftOff) {
    // In the second case the loaf is third in the order, but the brownies above it are dropped, so
    // its text and its picture both belong in row 2 and rows 3 and 4 stay hidden.
    const struct {
        std::vector<std::pair<std::string, int32_t>> order;
        std::string text;
        std::vector<std::string> pictures; // the icons of rows 1 to 4, "" for a hidden one
    } cases[] = {
        {{{"brownies", 1}, {"cookies", 2}}, "2x COOKIES\n", {"cookies", "", "", ""}},
        {{{"cookies", 1}, {"brownies", 1}, {"loaf", 1}}, "1x COOKIES\n1x LOAF\n", {"cookies", "loaf", "", ""}},
        {{{"cookies", 1}, {"loaf", 1}}, "1x COOKIES\n1x LOAF\n", {"cookies", "loaf", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ReceiptSession t;
        t.Accept(t.Waiting(c.order));
        EXPECT_EQ(t.Text(t.receipt->orderText), c.text);
        const Ref<ReceiptIcon>* rows[] = {&t.receipt->receiptIcon1, &t.receipt->receiptIcon2, &t.receipt->receiptIcon3,
                                          &t.receipt->receiptIcon4};
        for (size_t i = 0; i < 4; ++i) {
            ReceiptIcon* icon = rows[i]->Get();
            ASSERT_NE(icon, nullptr);
            const bool shown = icon->GetGameObject()->ActiveSelf();
            EXPECT_EQ(shown, !c.pictures[i].empty()) << "row " << i + 1;
            if (shown) {
                EXPECT_EQ(icon->GetGameObject()->GetComponent<Image>()->sprite, t.AnyItem(c.pictures[i])->icon)
                    << "row " << i + 1;
            }
        }
    }
}

// Follows one order from the first tap to the payment. Each tap takes the line's full quantity
// from stock and adds its price to the register, and the complete button appears once the last
// line is collected.
TEST(OrderScreens, EachTapTakesOneWholeLineAndCompletingPaysIt) {
    ReceiptSession t;
    Customer* c = t.Waiting({{"cookies", 3}, {"loaf", 2}});
    c->tip = Money(0, 90);
    t.Accept(c);
    // The water is in stock but not on this order, so the tap is refused.
    EXPECT_FALSE(t.receipt->BakeryItemSelected(t.snacks->inventory[0])) << "not wanted";
    EXPECT_TRUE(t.Tap("cookies"));
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 7);
    EXPECT_EQ(t.registerText->GetText(), FormatF2(t.Each("cookies").getMoneyValue() * 3));
    EXPECT_EQ(t.Plays("buy"), 1);
    EXPECT_TRUE(t.Check(t.receipt->receiptIcon1));
    EXPECT_FALSE(t.Tap("cookies")) << "its one line is taken";
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 7);
    EXPECT_FALSE(t.receipt->OrderReady);
    EXPECT_FALSE(t.completeButton->ActiveSelf());

    EXPECT_TRUE(t.Tap("loaf"));
    EXPECT_TRUE(t.receipt->OrderReady);
    EXPECT_TRUE(t.completeButton->ActiveSelf());
    // The goods' total leaves the tip out; the 90 cents stay pending on the parting popup instead.
    const int64_t total = t.Cents("cookies", 3) + t.Cents("loaf", 2);
    EXPECT_EQ(t.receipt->moneyTotal.TotalCents(), total);
    EXPECT_EQ(t.Text(t.receipt->totalPriceText), Money::CentsString(total, true));

    const int64_t cash = t.controller->playerMoney.TotalCents();
    // The button is pressed twice in a row to show that the second press has no effect: the stored
    // number is 1 afterwards, not 2.
    t.completeButton->GetComponent<BUTTON_CompleteOrder>()->ButtonPress();
    t.completeButton->GetComponent<BUTTON_CompleteOrder>()->ButtonPress();
    EXPECT_TRUE(t.receipt->OrderFinalized);
    EXPECT_EQ(GamePrefs().GetInt(OrderReceipt::ORDER_NUMBER_KEY), 1);
    EXPECT_FALSE(c->orderActive);
    EXPECT_TRUE(t.parting->GetGameObject()->ActiveSelf());
    EXPECT_EQ(t.parting->customerName->GetText(), "Pat Doe");
    const auto& thanks = OrderCompletePopup::ThankYouLines();
    // The line spoken may be any from the list, so the check is for membership and not for one
    // fixed text.
    EXPECT_NE(std::find(thanks.begin(), thanks.end(), t.parting->customerDialogue->GetText()), thanks.end());
    EXPECT_EQ(t.parting->pendingTip.TotalCents(), 90);
    // The two runs bracket the payment: at 1.25 s the cash is unchanged, at 1.35 s it has risen by
    // the total exactly once.
    t.engine.RunFor(1.25);
    EXPECT_EQ(t.controller->playerMoney.TotalCents(), cash);
    t.engine.RunFor(0.1);
    EXPECT_EQ(t.controller->playerMoney.TotalCents(), cash + total) << "paid once, 1.3 s on";
}

// The confirmation itself guards the payment: a second call (a popup's late tap, a
// caller that skipped CompleteOrder) neither pays nor books nor numbers again.
TEST(OrderScreens, ConfirmingTwicePaysAndNumbersTheOrderOnce) {
    ReceiptSession t;
    Customer* c = t.Waiting({{"cookies", 2}});
    t.Accept(c);
    ASSERT_TRUE(t.Tap("cookies"));
    ASSERT_TRUE(t.receipt->OrderReady);
    const int64_t cash = t.controller->playerMoney.TotalCents();
    const int32_t served = Statistics::Day(Statistics::CurrentDay()).customersServed;
    t.receipt->ConfirmCompleteOrder();
    t.receipt->ConfirmCompleteOrder();
    // Two seconds outlast the payment delay, so a second payment started by the repeated call
    // would have arrived before the cash is compared.
    t.engine.RunFor(2);
    EXPECT_EQ(t.controller->playerMoney.TotalCents(), cash + t.Cents("cookies", 2));
    EXPECT_EQ(GamePrefs().GetInt(OrderReceipt::ORDER_NUMBER_KEY), 1);
    EXPECT_EQ(Statistics::Day(Statistics::CurrentDay()).customersServed, served + 1);

    // The next customer's receipt is the second.
    Customer* next = t.Waiting({{"loaf", 1}});
    t.Accept(next);
    ASSERT_TRUE(t.Tap("loaf"));
    // The number is stored as soon as the order completes, so no time has to pass before it is
    // read.
    t.receipt->CompleteOrder();
    EXPECT_EQ(GamePrefs().GetInt(OrderReceipt::ORDER_NUMBER_KEY), 2);
}

TEST(OrderScreens, ATapOnAStackThatRanOutTakesFromTheRestOrNothing) {
    ReceiptSession t;
    // Brings the cookies to 20, of which the next step removes 10 through one stack, leaving that
    // stack object empty while 10 cookies remain elsewhere.
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("cookies"), 10, true));
    auto first = t.Stack(t.bakeryInv, "cookies");
    ASSERT_TRUE(t.bakeryInv->Remove(first, true, 10));
    Customer* c = t.Waiting({{"cookies", 4}, {"loaf", 4}});
    t.Accept(c);
    // The tapped stack merely names the item: the 4 cookies come out of the other stock, which
    // falls from 10 to 6.
    EXPECT_TRUE(t.receipt->BakeryItemSelected(first)) << "the emptied stack's item is still in stock";
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 6);
    // All 4 loaves go, so here the same kind of tap finds no stock to fall back on and must leave
    // the line uncollected.
    auto loaves = t.Stack(t.bakeryInv, "loaf");
    ASSERT_TRUE(t.bakeryInv->Remove(loaves, true, 4));
    EXPECT_FALSE(t.receipt->BakeryItemSelected(loaves)) << "nothing left to take";
    EXPECT_FALSE(t.receipt->BakeryItemSelected(nullptr));
    EXPECT_FALSE(t.receipt->CollectedItem2);
}

TEST(OrderScreens, ASnackLineIsChargedForWhatLeftTheShelf) {
    // With 1 and 2 bottles and 2 wanted, one is taken from each stack and 2 are charged. With a
    // single bottle on the shelf the line shrinks to 1. With 2 and 1 the first stack is enough.
    const struct {
        int firstStack;
        int secondStack;
        int wanted;
        int charged;
    } cases[] = {{1, 2, 2, 2}, {1, 0, 2, 1}, {2, 1, 2, 2}};
    for (const auto& k : cases) {
        ReceiptSession t;
        // Drops the two bottles the session starts with, so the counts come from the table alone.
        t.snacks->inventory.clear();
        // Two stacks: a full one cut down to the first size, then the second.
        ASSERT_TRUE(t.snacks->Add(t.AnyItem("water"), 12, true));
        if (k.secondStack) {
            ASSERT_TRUE(t.snacks->Add(t.AnyItem("water"), k.secondStack, true));
        }
        // Cutting comes last: the second lot has to be added while the first stack still holds its
        // 12, or it would not be sure to form a stack of its own.
        ASSERT_TRUE(t.snacks->Remove(t.snacks->inventory[0], true, 12 - k.firstStack));
        const int before = t.snacks->Count("water");
        Customer* c = t.Waiting({{"water", k.wanted}, {"cookies", 1}});
        t.Accept(c);
        // The snack is already collected when the receipt opens, without any tap.
        EXPECT_TRUE(t.receipt->CollectedItem1);
        EXPECT_EQ(t.snacks->Count("water"), before - k.charged) << k.firstStack << "," << k.secondStack;
        EXPECT_TRUE(t.Tap("cookies")) << "a redraw with the snack already taken";
        // The customer's own order line is lowered to what was taken, so the price, the printed
        // count and a later return all work from the same number.
        EXPECT_EQ(c->order[0]->quantity, k.charged);
        const int64_t water = t.AnyItem("water")->basePrice.TotalCents() * k.charged;
        EXPECT_EQ(t.receipt->moneyTotal.TotalCents(), water + t.Cents("cookies", 1));
        EXPECT_EQ(t.Text(t.receipt->orderText).substr(0, 3), std::to_string(k.charged) + "x ");
        // Returns the quantity charged rather than the quantity wanted; giving back 2 after taking
        // 1 would create a bottle.
        t.receipt->ConfirmCancelOrder();
        EXPECT_EQ(t.snacks->Count("water"), before) << "all of it back";
        EXPECT_EQ(t.bakeryInv->Count("cookies"), 10);
    }
}

// Cancelling is a two-step affair: CancelOrder puts a question on the shared popup manager, and
// the goods move back when the answer's handler runs.
TEST(OrderScreens, CancellingGivesTheGoodsBackAndKeepsTheCustomer) {
    ReceiptSession t;
    Customer* c = t.Waiting({{"cookies", 3}, {"water", 1}});
    t.Accept(c);
    ASSERT_TRUE(t.Tap("cookies"));
    ASSERT_EQ(t.snacks->Count("water"), 1);
    t.receipt->CancelOrder();
    PopupManager* popups = PopupManager::SharedInstance();
    ASSERT_TRUE(popups->currentActionR);
    EXPECT_EQ(popups->titleText->GetText(), "Cancel Transaction?");
    // Calls the handler directly in place of a press on the popup's button.
    popups->buttonEventR();
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 10);
    EXPECT_EQ(t.snacks->Count("water"), 2);
    EXPECT_FALSE(t.receipt->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(t.receipt->OrderReady);
    EXPECT_TRUE(c->orderActive) << "still waiting";
    // A cancelled order uses up no number, so accepting the same customer again opens a receipt
    // numbered 1 once more.
    EXPECT_EQ(GamePrefs().GetInt(OrderReceipt::ORDER_NUMBER_KEY), 0);
    t.Accept(c);
    EXPECT_EQ(t.Text(t.receipt->customerInfoText).substr(0, 15), "ORDER #00000001");
}

// While the exit animation plays the receipt is still active and can receive calls. Both cancel
// paths and further taps must then do nothing, or sold goods would return to stock while the
// payment is on its way.
TEST(OrderScreens, ACompletedOrderCannotBeCancelledOrAddedTo) {
    ReceiptSession t;
    t.receipt->GetGameObject()->AddComponent<Animator>()->controller = "popup"; // a closing receipt stays a moment
    Customer* c = t.Waiting({{"cookies", 3}});
    t.Accept(c);
    t.engine.Step(1.0f / 60);
    ASSERT_TRUE(t.Tap("cookies"));
    t.receipt->CompleteOrder();
    ASSERT_TRUE(t.receipt->GetGameObject()->ActiveInHierarchy()) << "the exit animation plays";
    t.receipt->CancelOrder();
    EXPECT_FALSE(PopupManager::SharedInstance()->currentActionR) << "no question";
    // Goes past the question straight to the confirmation, which has to refuse a finished order by
    // itself.
    t.receipt->ConfirmCancelOrder();
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 7) << "sold goods stay sold";
    EXPECT_FALSE(t.Tap("loaf"));
    EXPECT_FALSE(t.receipt->BakeryItemSelected(t.Stack(t.bakeryInv, "cookies")));
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 7);
    t.engine.RunFor(1.5);
    // The session starts with 500 dollars, here in cents, and the sale of three cookies is the
    // sole change to it.
    EXPECT_EQ(t.controller->playerMoney.TotalCents(), 500 * 100 + t.Cents("cookies", 3));
}

// A cancel that cannot return everything must not close the receipt, since the collected goods
// would be lost with it.
TEST(OrderScreens, GoodsTheStockCannotTakeBackStayOnTheOpenReceipt) {
    ReceiptSession t;
    Customer* c = t.Waiting({{"cookies", 10}, {"loaf", 1}});
    t.Accept(c);
    ASSERT_TRUE(t.Tap("cookies"));
    // Taking all 10 cookies removed their stack, leaving the loaf in the one slot; the limit of 1
    // set next therefore leaves no room for the cookies.
    ASSERT_EQ(t.bakeryInv->inventory.size(), 1u);
    t.bakeryInv->maxNumberOfSlots = 1;
    t.receipt->ConfirmCancelOrder();
    EXPECT_TRUE(t.receipt->GetGameObject()->ActiveSelf()) << "still open";
    EXPECT_TRUE(t.receipt->CollectedItem1);
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 0);
    EXPECT_TRUE(Log::Contains("Inventory Full! Cannot add item.", LogLevel::Warning));
    // Zero lifts the slot limit, so the same cancel, tried again, now succeeds.
    t.bakeryInv->maxNumberOfSlots = 0;
    t.receipt->ConfirmCancelOrder();
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 10);
    EXPECT_FALSE(t.receipt->GetGameObject()->ActiveSelf());
}

// With no line that can be collected there is nothing to tap, so the receipt has to finish on its
// own in the next frame or the counter would be stuck.
TEST(OrderScreens, AnOrderOfNothingInStockEndsByItselfWithAComplaint) {
    ReceiptSession t;
    Customer* c = t.Waiting({{"shortbread", 2}});
    c->tip = Money(1, 0);
    const int64_t cash = t.controller->playerMoney.TotalCents();
    t.Accept(c);
    // Ready means that no line is left to collect, not that anything was collected.
    EXPECT_TRUE(t.receipt->OrderReady);
    EXPECT_TRUE(t.Cross(t.receipt->receiptIcon1));
    t.engine.Step(1.0f / 60);
    EXPECT_TRUE(Log::Contains("You don't have what the customer wants", LogLevel::Warning));
    EXPECT_TRUE(t.receipt->OrderFinalized);
    EXPECT_FALSE(c->orderActive);
    const auto& complaints = OrderCompletePopup::ComplaintLines();
    EXPECT_NE(std::find(complaints.begin(), complaints.end(), t.parting->customerDialogue->GetText()),
              complaints.end());
    EXPECT_EQ(t.parting->pendingTip.TotalCents(), 0) << "no tip on nothing";
    // Waits beyond the usual payment delay to show that no late payment arrives either.
    t.engine.RunFor(2);
    EXPECT_EQ(t.controller->playerMoney.TotalCents(), cash);
}

TEST(OrderScreens, ACustomerWhoLeftOrHasNoNameGetsNoReceipt) {
    ReceiptSession t;
    Customer* c = t.Waiting({{"cookies", 1}});
    t.controller->ServeCustomer(c);
    // The customer leaves between the popup and the acceptance, so the controller still refers to
    // someone whose order has ended.
    c->CancelOrder();
    t.controller->AcceptCustomerOrder();
    EXPECT_FALSE(t.receipt->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Log::Contains("Cannot open receipt as customer has left (or has no name)", LogLevel::Warning));
    t.receipt->NewOrder(nullptr);
    EXPECT_FALSE(t.receipt->GetGameObject()->ActiveSelf());
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 10);
    // An empty reference stands for nobody being served, and accepting must then do nothing.
    t.controller->servingCustomer = Ref<Customer>();
    t.controller->AcceptCustomerOrder();
    EXPECT_FALSE(t.receipt->GetGameObject()->ActiveSelf());
}

// The one price of a line, which the receipt, its payment and the customer's order
// cost all use: marked up for baked goods, the base price for a snack, times the count.
TEST(OrderScreens, ALineIsPricedOneWay) {
    ReceiptSession t;
    const Item* water = t.AnyItem("water");
    const struct {
        const Item* item;
        int32_t quantity;
        int64_t cents;
    } cases[] = {
        {t.AnyItem("cookies"), 3, t.Cents("cookies", 3)},
        {t.AnyItem("loaf"), 1, t.Cents("loaf", 1)},
        {water, 2, water->basePrice.TotalCents() * 2},
        {nullptr, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrderLines::LinePrice(InventoryItem(c.item, c.quantity)).TotalCents(), c.cents) << c.quantity;
    // The cost sums the baked lines alone: two cookies count and the water adds nothing, although
    // LinePrice gives it a price of its own.
    Customer* customer = t.Waiting({{"cookies", 2}, {"water", 1}});
    EXPECT_EQ(customer->getOrderCost().TotalCents(), t.Cents("cookies", 2)) << "the order cost counts baked lines";
}
