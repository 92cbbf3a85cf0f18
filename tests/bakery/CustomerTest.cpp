/*
 * Checks a customer's whole stay: how an order is drawn from stock and wishes, what it costs, how
 * the tip shrinks, and when the customer gives up. Order generation is random, so those tests run
 * over many fixed seeds and check rules that must hold for every draw, with flags or counters to
 * prove that the rarer cases came up. The patience tests instead place a customer by hand, set tip
 * and patience, and let engine time pass. Most of them start from OrderSession, whose stock is
 * small enough to work out the limits by hand.
 */
#include "bakery/Customer.h"

#include <set>

#include <gtest/gtest.h>

#include "bakery/CounterFixture.h"
#include "bakery/SlotManager.h"
#include "catalog/SnackItem.h"
#include "platform/system/Random.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// Stock for orders: cookies (stack 10, makes 12), loaf (stack 4, makes 1), brownies
// (locked recipe) and two bottles of water.
struct OrderSession : CounterSession {
    // Opens the counter itself, so a test must not call Open as well. Arrivals are turned off
    // after the stock is in, otherwise the controller could fill places while a test runs. Without
    // snacks an order can come only from the bakery's own goods.
    void Stock(bool withSnacks = true) {
        Open();
        ASSERT_TRUE(bakeryInv->Add(AnyItem("cookies"), 10, true));
        ASSERT_TRUE(bakeryInv->Add(AnyItem("loaf"), 4, true));
        ASSERT_TRUE(bakeryInv->Add(AnyItem("brownies"), 3, true));
        NoArrivals();
        if (withSnacks) {
            ASSERT_TRUE(snacks->Add(AnyItem("water"), 2, true));
        }
    }
    // The first place made idle again, as after a finished order.
    Customer* Fresh() {
        // Tip and patience are not reset, because Generate sets both. The object is switched off
        // so that a test can see Generate switch it on.
        Customer* c = customers[0];
        c->orderActive = false;
        c->isPending = false;
        c->customerName.clear();
        c->order.clear();
        c->GetGameObject()->SetActive(false);
        return c;
    }
};

// Gives the first stack of that name or null, and null is how the order tests recognise a wish.
// The amount is that of one stack, which equals the whole stock only while an item fills no more
// than one.
const InventoryItem* StackOf(const InventorySystem& inv, const std::string& hash) {
    for (const auto& s : inv.inventory)
        if (s->item->hashName == hash) return s.get();
    return nullptr;
}

} // namespace

TEST(Customer, TheTipIsTheCostLessEightyFivePercentCutToCents) {
    // The tip is what remains after 85 percent of the cost is cut, not rounded, to whole cents.
    // For $19.99 that is 16.9915, cut to 16.99, which leaves $3.00. For $0.07 it is 0.0595, cut to
    // 0.05, which leaves 2 cents.
    const struct {
        Money cost;
        Money tip;
    } cases[] = {
        {{4, 20}, {0, 64}}, // 3.57 is held as 3.5699999: 3.56 is taken
        {{10, 0}, {1, 50}}, {{1, 0}, {0, 15}}, {{19, 99}, {3, 0}}, {{0, 0}, {0, 0}}, {{0, 7}, {0, 2}},
    };
    for (const auto& c : cases) {
        const Money tip = Customer::TipFor(c.cost);
        EXPECT_EQ(tip.dollars, c.tip.dollars) << c.cost.getMoneyString(true);
        EXPECT_EQ(tip.cents, c.tip.cents) << c.cost.getMoneyString(true);
    }
}

TEST(Customer, OrdersComeFromTheShelvesWithinTheirLimits) {
    OrderSession t;
    t.Stock();
    std::set<std::string> seen;
    // The branches below run only when a draw happens to reach them. These flags make the test
    // fail if 300 seeds never gave a snack, a wish for something out of stock, or a line of more
    // than one.
    bool sawSnack = false, sawMissingWish = false, sawSeveral = false;
    for (int seed = 0; seed < 300; ++seed) {
        // Seeding right before each draw makes an order depend on its seed alone, so the seed
        // printed by a failure is enough to repeat it.
        Random::Current().Seed(uint64_t(seed));
        Customer* c = t.Fresh();
        c->Generate();
        ASSERT_FALSE(c->order.empty()) << seed << ": the shelves always give a line";
        EXPECT_LE(c->order.size(), 4u);
        EXPECT_TRUE(c->orderActive);
        EXPECT_TRUE(c->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(c->thinkingIndicator->ActiveSelf());
        EXPECT_FALSE(c->icon->GetGameObject()->ActiveSelf());
        EXPECT_GE(c->patience, Customer::PATIENCE_MIN);
        EXPECT_LE(c->patience, Customer::PATIENCE_MAX);
        std::set<std::string> hashes;
        for (size_t i = 0; i < c->order.size(); ++i) {
            const InventoryItem& line = *c->order[i];
            // insert reports false for a name already in the set, so this line both records the
            // name and catches a duplicate.
            EXPECT_TRUE(hashes.insert(line.item->hashName).second) << seed << ": " << line.item->hashName << " twice";
            seen.insert(line.item->hashName);
            if (dynamic_cast<const SnackItem*>(line.item)) {
                sawSnack = true;
                // Every snack line must be at the last index, which also means an order holds one
                // snack at most.
                EXPECT_EQ(i, c->order.size() - 1) << "the snack comes last";
                EXPECT_GE(line.quantity, 1);
                EXPECT_LE(line.quantity, 2);
                continue;
            }
            // The cast is unchecked and relies on the snack branch above having moved on to the
            // next line already.
            const auto* baked = static_cast<const BakedItem*>(line.item);
            const InventoryItem* stack = StackOf(*t.bakeryInv, line.item->hashName);
            if (!stack) {
                sawMissingWish = true;
                EXPECT_EQ(line.quantity, 1) << "a wish is for one";
                continue;
            }
            EXPECT_GE(line.quantity, 1);
            // The smaller of stock and batch size is the limit: min(10, 12) allows ten cookies,
            // while min(4, 1) allows a single loaf even with four on the shelf.
            EXPECT_LE(line.quantity, std::min(stack->quantity, baked->makesQuantity)) << line.item->hashName;
            sawSeveral = sawSeveral || line.quantity > 1;
        }
        // Generate must set the tip from the finished order. A tip worked out before the last line
        // was added would differ here.
        const Money tip = Customer::TipFor(c->getOrderCost());
        EXPECT_EQ(c->tip.TotalCents(), tip.TotalCents()) << seed;
    }
    EXPECT_TRUE(sawSnack);
    EXPECT_TRUE(sawMissingWish);
    EXPECT_TRUE(sawSeveral);
    EXPECT_EQ(seen.count("loaf") + seen.count("cookies") + seen.count("brownies"), 3u);
}

// From 25 stacks on, the second and third passes always draw, and without snacks no
// coin decides the third: every order has three shelf lines, after a wish if any.
TEST(Customer, TwentyFiveStacksAndNoSnacksGiveEveryOrderThreeShelfLines) {
    CounterSession t;
    t.Open();
    // Stacks hold 10 cookies, 10 brownies or 4 loaves, so these three calls make 10 + 10 + 5 = 25
    // stacks.
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("cookies"), 100, true));
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("brownies"), 100, true));
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("loaf"), 20, true));
    ASSERT_EQ(t.bakeryInv->inventory.size(), 25u);
    ASSERT_TRUE(t.snacks->inventory.empty());
    t.NoArrivals();
    for (int seed = 0; seed < 100; ++seed) {
        Random::Current().Seed(uint64_t(seed));
        Customer* c = t.customers[0];
        c->orderActive = false;
        c->order.clear();
        c->Generate();
        // This has to stop the test rather than just report: with fewer than three lines, size() -
        // 3 below would wrap round to a huge index.
        ASSERT_GE(c->order.size(), 3u) << seed;
        std::set<std::string> shelfLines;
        // Counting back from the end skips a wish, which comes before the shelf lines when there
        // is one.
        for (size_t i = c->order.size() - 3; i < c->order.size(); ++i) {
            EXPECT_NE(StackOf(*t.bakeryInv, c->order[i]->item->hashName), nullptr) << seed;
            shelfLines.insert(c->order[i]->item->hashName);
        }
        EXPECT_EQ(shelfLines.size(), 3u) << seed << ": three different shelf lines";
    }
}

TEST(Customer, TheOrderCostCountsOnlyLinesTheBakeryHoldsInFull) {
    OrderSession t;
    t.Stock();
    // One line for each case: 3 of 10 cookies are held and count, 5 loaves against a stock of 4
    // drop out as a whole, shortbread is not held at all, and water is a snack.
    Customer* c = t.Waiting({{"cookies", 3}, {"loaf", 5}, {"shortbread", 1}, {"water", 2}});
    const Money each = t.Baked("cookies")->getPriceWithMarkup(true);
    EXPECT_EQ(c->getOrderCost().TotalCents(), each.TotalCents() * 3) << "loaf short by one, no shortbread, snacks free";
}

TEST(Customer, StockThatIsOnNoShelfIsNeverOrdered) {
    OrderSession t;
    // Snacks are left out because a snack line alone would make the order non-empty.
    t.Stock(false);
    // Everything the catalog bakes is in stock and none of it on a shelf: only an
    // order of nothing is possible.
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("shortbread"), 2, true));
    // Shelves without a single slot.
    t.controller->bakerySlotManager = t.scene.CreateObject("Shelves")->AddComponent<SlotManager>();
    for (int seed = 0; seed < 20; ++seed) {
        Random::Current().Seed(uint64_t(seed));
        Customer* c = t.Fresh();
        c->Generate();
        EXPECT_TRUE(c->order.empty()) << seed;
        EXPECT_FALSE(c->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(c->orderActive);
    }
    EXPECT_TRUE(Log::Contains("Unable to generate an order!"));
    EXPECT_TRUE(Log::Contains("NOT AVAILABLE ON SHELF ("));
}

TEST(Customer, AShelfOfOnlyTheWishedItemGivesNoSecondLine) {
    CounterSession t;
    t.Open();
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("loaf"), 1, true));
    int wishedLoaf = 0;
    for (int seed = 0; seed < 30; ++seed) {
        Random::Current().Seed(uint64_t(seed));
        // The two messages are judged for each seed, so those of the previous round must be gone.
        Log::Clear();
        Customer* c = t.customers[0];
        c->orderActive = false;
        // The previous order is still in place here. The counts below hold only because Generate
        // does not keep its lines.
        c->Generate();
        int loaves = 0;
        for (const auto& line : c->order) loaves += line->item->hashName == "loaf";
        EXPECT_EQ(loaves, 1) << seed << ": the one stack gives one line";
        EXPECT_LE(c->order.size(), 2u) << "a wish and the one shelf line at most";
        const bool none = Log::Contains("Unable to select item!", LogLevel::Warning);
        // A shelf line taken ends the passes; a wished loaf leaves nothing to take.
        EXPECT_NE(Log::Contains("CountAddedFromBakeryInventory exceeds Inventory count."), none) << seed;
        if (none) {
            ++wishedLoaf;
            EXPECT_EQ(c->order.size(), 1u) << seed << ": the wish was the loaf itself";
        }
    }
    EXPECT_GT(wishedLoaf, 0);
}

TEST(Customer, TheTipHalvesEachPeriodThenTheCustomerLeaves) {
    OrderSession t;
    t.Stock();
    Customer* c = t.Waiting({{"cookies", 1}});
    c->tip = Money(1, 0);
    c->patience = 10;
    // Each cut halves the tip and rounds half a cent up, and ten cents or less becomes nothing:
    // 100, 50, 25, then 12.5 gives 13, then 6.5 gives 7, which is dropped to 0.
    const int32_t expected[] = {50, 25, 13, 0};
    for (int32_t cents : expected) {
        // The extra 0.05 seconds puts each reading just past the end of a period. Four of them add
        // up to 0.2 seconds, which the tolerance on the fill amount below still covers: 5.2 / 10 =
        // 0.52.
        t.engine.RunFor(10.05);
        EXPECT_EQ(c->tip.TotalCents(), cents);
        EXPECT_TRUE(c->orderActive);
    }
    EXPECT_TRUE(Log::Contains("Pat Doe is reducing their tip from $0.13 to $0.00"));
    // Four cuts were made, but the sound is heard once.
    EXPECT_EQ(t.Plays("female_hmmbad"), 1);
    t.engine.RunFor(5);
    EXPECT_NEAR(c->patienceIndicator->GetFillAmount(), 0.5, 0.05) << "the last period fills";
    t.engine.RunFor(5.1);
    EXPECT_FALSE(c->orderActive);
    // The order ends and the name is cleared at once, while the object stays on for the walk out.
    // Code that looks for a free place therefore cannot go by the name alone.
    EXPECT_EQ(c->customerName, "");
    EXPECT_TRUE(c->GetGameObject()->ActiveSelf()) << "walking out";
    t.engine.RunFor(2.1);
    EXPECT_FALSE(c->GetGameObject()->ActiveSelf());
    EXPECT_EQ(c->GetGameObject()->SiblingIndex(), 4) << "at the end of the queue";
}

// A tip that halves to exactly ten cents is gone; one cent more stays.
TEST(Customer, ATipHalvedToTenCentsIsGone) {
    // Rounding comes before the limit is tested: 19 halves to 9.5, becomes 10 and is gone, while
    // 22 gives 11 and stays.
    const struct { int32_t before, after; } cases[] = {{20, 0}, {22, 11}, {19, 0}};
    for (const auto& k : cases) {
        OrderSession t;
        t.Stock();
        Customer* c = t.Waiting({{"cookies", 1}});
        c->tip = Money(0, k.before);
        c->ReduceTip();
        EXPECT_EQ(c->tip.TotalCents(), k.after) << k.before;
    }
}

TEST(Customer, OneBeingServedWaitsWhileItsOrderIsOnScreen) {
    OrderSession t;
    t.Stock();
    Customer* c = t.Waiting({{"cookies", 1}});
    // With no tip left, the end of the first period would make this customer leave, so staying can
    // only come from the open receipt.
    c->tip = Money(0, 0);
    c->patience = 10;
    t.Accept(c);
    ASSERT_TRUE(t.receipt->GetGameObject()->ActiveSelf());
    t.engine.RunFor(25);
    EXPECT_TRUE(c->orderActive) << "two periods while the receipt is open";
    t.receipt->ConfirmCancelOrder();
    // A little more than one full period, so a period ends in this time wherever the patience
    // timer stood when the receipt closed.
    t.engine.RunFor(10.1);
    EXPECT_FALSE(c->orderActive);
    EXPECT_TRUE(Log::Contains("Pat Doe wants to cancel their order."));
}

TEST(Customer, ThePicturesCycleThroughTheOrder) {
    OrderSession t;
    t.Stock();
    Customer* c = t.Waiting({{"cookies", 1}, {"loaf", 1}});
    // The high tip and long patience keep the customer in place while the pictures change.
    c->tip = Money(5, 0);
    c->patience = 1000;
    // Placed without Generate, the customer showed a first picture on its first frame;
    // the cycle starts again from the first line.
    c->iconChangeTime = 2;
    c->iconIndex = 0;
    t.engine.RunFor(2.05);
    EXPECT_FALSE(c->thinkingIndicator->ActiveSelf());
    EXPECT_TRUE(c->icon->GetGameObject()->ActiveSelf());
    EXPECT_EQ(c->icon->sprite, t.AnyItem("cookies")->icon);
    std::set<std::string> shown{c->icon->sprite};
    for (int i = 0; i < 4; ++i) {
        // The wait is read afresh each round because it changes as the pictures do. The added 0.05
        // seconds carries the clock past the change.
        t.engine.RunFor(c->iconChangeTime + 0.05);
        shown.insert(c->icon->sprite);
        EXPECT_GE(c->iconChangeTime, 0);
    }
    EXPECT_EQ(shown, (std::set<std::string>{t.AnyItem("cookies")->icon, t.AnyItem("loaf")->icon}));
}

TEST(Customer, TappingServesAWaitingCustomerOnly) {
    OrderSession t;
    t.Stock();
    // Open has marked this step as done, so it is reopened to show that serving a customer
    // completes it.
    GuideIndicator::SetComplete("customers", false);
    Customer* c = t.Waiting({{"cookies", 2}});
    c->isMale = true;
    c->ButtonServeCustomer();
    EXPECT_EQ(t.controller->getCurrentlyServingCustomer(), c);
    EXPECT_TRUE(t.popup->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(GuideIndicator::isComplete("customers"));
    EXPECT_EQ(t.Plays("male_hmm"), 1);

    // The popup is closed first. If it were still open, the check after the second tap could not
    // tell whether that tap had been ignored.
    t.popup->ButtonCancel(false);
    c->CancelOrder();
    c->ButtonServeCustomer();
    EXPECT_FALSE(t.popup->GetGameObject()->ActiveSelf()) << "one walking out is not served";
    EXPECT_EQ(t.Plays("male_hmm"), 1);
}
