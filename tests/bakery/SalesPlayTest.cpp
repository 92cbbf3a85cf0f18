/*
 * Plays 300 rounds of random sales against the real counter and keeps its own books beside it.
 * Each round may bake a batch, opens a receipt, taps stacks and then completes or cancels. Held,
 * sold and taken units must add up to the units made while the receipt is open and again after it
 * closes. Cash is compared only at the end, since payments arrive late.
 */
#include <map>

#include <gtest/gtest.h>

#include "bakery/CounterFixture.h"
#include "platform/system/Random.h"

using namespace bakery;
using namespace bakery::test;

// Many sales, cancellations, stray and stale taps and new batches, chosen at random:
// no unit is ever made or lost, and the cash rises by exactly what the receipts charged,
// which is exactly the price of what they took.
TEST(SalesPlay, GoodsAndCashAddUpOverManyRandomSales) {
    CounterSession t;
    t.Open();
    const std::vector<std::string> goods = {"cookies", "loaf", "water", "shortbread"};
    std::map<std::string, int> made, sold;
    auto bake = [&](const std::string& hash, int n) {
        InventorySystem* inv = hash == "water" ? t.snacks : t.bakeryInv;
        // A batch counts as made only if the inventory accepted it; counting a refused one would
        // look like lost goods.
        if (inv->Add(t.AnyItem(hash), n, true)) made[hash] += n;
    };
    bake("cookies", 24);
    bake("loaf", 6);
    bake("water", 14);
    // A fixed seed makes the test's own choices follow the same number sequence on each run.
    std::mt19937 pick(11);
    auto chance = [&](int in) { return int(pick() % uint32_t(in)) == 0; };
    const int64_t startCash = t.controller->playerMoney.TotalCents();
    int64_t charged = 0;
    int completed = 0, cancelled = 0;

    for (int round = 0; round < 300; ++round) {
        // One round in four bakes 1 to 8 units: cookies half the time, loaf and water a quarter
        // each.
        if (chance(4)) bake(chance(2) ? "cookies" : chance(2) ? "loaf" : "water", 1 + int(pick() % 8));
        Customer* c = t.customers[pick() % t.customers.size()];
        // A customer whose receipt was cancelled in an earlier round is still waiting, so the old
        // order is cleared before a new one is generated.
        c->orderActive = false;
        c->GetGameObject()->SetActive(false);
        c->Generate();
        // Generating can end without an active order, and then there is nothing to accept.
        if (!c->orderActive) continue;
        t.Accept(c);
        ASSERT_TRUE(t.receipt->GetGameObject()->ActiveSelf()) << round;
        // Copies the shared pointers, so a stack that runs out during the taps remains a valid
        // object to tap.
        std::vector<std::shared_ptr<InventoryItem>> seen(t.bakeryInv->inventory.begin(), t.bakeryInv->inventory.end());
        for (int taps = int(pick() % 6); taps > 0; --taps) {
            // A live stack, or one drawn earlier that may have run out since.
            const auto& from = chance(3) || t.bakeryInv->inventory.empty() ? seen : t.bakeryInv->inventory;
            // Both lists can be empty when nothing baked is left, and the remainder by a size of
            // zero would be undefined.
            if (!from.empty()) t.receipt->BakeryItemSelected(from[pick() % from.size()]);
        }
        // What the receipt took, priced by the catalog.
        int64_t takenCents = 0;
        std::map<std::string, int> taken;
        const bool flags[] = {t.receipt->CollectedItem1, t.receipt->CollectedItem2, t.receipt->CollectedItem3,
                              t.receipt->CollectedItem4};
        // The flags match the order lines by position, so an order must not have more than four
        // lines.
        for (size_t p = 0; p < c->order.size(); ++p) {
            if (!flags[p]) continue;
            const InventoryItem& line = *c->order[p];
            // Read after the receipt opened, because a snack line is lowered to what the shelf
            // could give.
            taken[line.item->hashName] += line.quantity;
            const auto* baked = dynamic_cast<const BakedItem*>(line.item);
            // Repeats the receipt's pricing independently: markup for baked goods, basePrice for
            // snacks.
            takenCents += (baked ? baked->getPriceWithMarkup(true) : line.item->basePrice).TotalCents() * line.quantity;
        }
        for (const auto& h : goods)
            ASSERT_EQ(t.Held(h) + sold[h] + taken[h], made[h]) << round << " " << h << " while the receipt is open";

        // No frame has run since accepting, so an order with nothing in stock is ready but has not
        // ended by itself. A quarter of the ready orders are cancelled on purpose.
        if (t.receipt->OrderReady && !chance(4)) {
            t.receipt->CompleteOrder();
            ASSERT_TRUE(t.receipt->OrderFinalized);
            EXPECT_EQ(t.receipt->moneyTotal.TotalCents(), takenCents) << round;
            charged += t.receipt->moneyTotal.TotalCents();
            // Units move from taken to sold only on completion. After a cancel they must be back
            // in stock, which the check at the end of the round shows.
            for (const auto& [h, n] : taken) sold[h] += n;
            ++completed;
            t.receipt->ConfirmCancelOrder(); // too late: changes nothing
        } else {
            t.receipt->ConfirmCancelOrder();
            ++cancelled;
        }
        t.engine.Step(1.0f / 60);
        for (const auto& h : goods) ASSERT_EQ(t.Held(h) + sold[h], made[h]) << round << " " << h;
    }
    // The last payments are still on their way and need about 1.3 seconds.
    t.engine.RunFor(1.5);
    EXPECT_EQ(t.controller->playerMoney.TotalCents(), startCash + charged);
    // Guards against a run that passes because hardly anything was sold or cancelled.
    EXPECT_GT(completed, 50);
    EXPECT_GT(cancelled, 20);
    EXPECT_GT(sold["water"], 0);
}
