/*
 * Checks the popup that says goodbye to a customer, the pausing of the queue behind it, and the
 * texts that count the queue. The number of customers queued on the controller drives nearly
 * everything here: how long the popup stays, when the tip is settled, and which count and events
 * QueueText produces. Time is simulated, so each test sets its state first, runs the engine for a
 * chosen span and then reads the result.
 */
#include <gtest/gtest.h>

#include "bakery/CounterPanels.h"

#include "bakery/CounterFixture.h"
#include "bakery/QueueText.h"

using namespace bakery;
using namespace bakery::test;

TEST(PartingPopup, TheQueueSetsHowLongItStaysAndWhenTheTipGoesIntoTheJar) {
    // The times fit 3 seconds less half a second per queued customer: 3.0 for none, 2.0 for two,
    // 0.5 for five. The tip is settled about one second before closing, which for the half-second
    // popup means in the first frame.
    const struct {
        int queue;
        bool jarOwned;
        double noTipYet; // seconds with the tip still pending (-1: given at once)
        double closesAt;
    } cases[] = {{0, true, 1.95, 3.0}, {5, true, -1, 0.5}, {2, true, 0.95, 2.0}, {0, false, 1.95, 3.0}};
    for (const auto& c : cases) {
        CounterSession t;
        t.Open();
        t.parting->upgradeTipJar = "oven_2";
        // The preference key is the popup's upgrade name behind a fixed prefix, so it must match
        // the name set on the line above.
        if (c.jarOwned) GamePrefs().SetInt("PlayerUpgradeoven_2", 1);
        t.controller->customersInQueue = c.queue;
        Customer* who = t.Waiting({{"cookies", 1}});
        t.parting->NewOrder(who, Money(1, 25), 1);
        const std::string at = std::to_string(c.queue) + (c.jarOwned ? " with jar" : " without");
        EXPECT_FLOAT_EQ(t.parting->timer, float(c.closesAt)) << at;
        if (c.noTipYet > 0) {
            t.engine.RunFor(c.noTipYet);
            EXPECT_FALSE(t.parting->givenTip) << at;
        }
        // Steps over the moment of the tip: with an empty queue the clock goes from 1.95 to 2.05
        // s. The -1 cases need a single frame.
        t.engine.RunFor(c.noTipYet > 0 ? 0.1 : 1.0 / 60);
        EXPECT_TRUE(t.parting->givenTip) << at;
        // The tip counts as given even when no jar is owned, but then nothing is added to the jar.
        EXPECT_EQ(t.controller->tipJar.TotalCents(), c.jarOwned ? 125 : 0) << at;
        // Brings the clock to roughly 0.1 to 0.2 s before closing; for an empty queue that is 1.95
        // + 0.1 + 0.85 = 2.9 s. The max keeps the -1 marker out of the sum.
        t.engine.RunFor(c.closesAt - std::max(c.noTipYet, 0.0) - 0.2);
        EXPECT_TRUE(t.parting->GetGameObject()->ActiveSelf()) << at;
        t.engine.RunFor(0.3);
        EXPECT_FALSE(t.parting->GetGameObject()->ActiveSelf()) << at;
        t.parting->ButtonCancel();
        EXPECT_EQ(t.controller->tipJar.TotalCents(), c.jarOwned ? 125 : 0) << at << ": given once";
    }
}

TEST(PartingPopup, ClosingByHandGivesTheTipOnceAndBringsTheQueueBack) {
    CounterSession t;
    t.Open();
    t.parting->upgradeTipJar = "oven_2";
    GamePrefs().SetInt("PlayerUpgradeoven_2", 1);
    t.controller->customersInQueue = 7; // a popup that waits for its button
    t.parting->NewOrder(t.Waiting({{"cookies", 1}}), Money(0, 40), 0);
    t.engine.RunFor(1);
    EXPECT_FALSE(CounterPanels::QueueShown(t.queuePanel)) << "the queue steps aside";
    EXPECT_TRUE(t.parting->GetGameObject()->ActiveSelf());
    t.parting->ButtonCancel();
    // The second press finds the tip already given, so the jar holds 40 cents and not 80.
    t.parting->ButtonCancel();
    EXPECT_EQ(t.controller->tipJar.TotalCents(), 40);
    EXPECT_TRUE(CounterPanels::QueueShown(t.queuePanel));
}

// While one customer is served, the others are still in the shop: their patience runs
// on and their tips shrink, though the queue has stepped aside and takes no taps.
TEST(CounterQueue, TheOthersKeepWaitingWhileAnOrderScreenIsOpen) {
    CounterSession t;
    t.Open();
    t.NoArrivals();
    Customer* served = t.Waiting({{"cookies", 1}}, 0);
    Customer* other = t.Waiting({{"cookies", 1}}, 1);
    // The runs add up to 2.5 s, enough for a patience of 2 to expire once but not twice, and one
    // expiry halves the tip from 100 to 50 cents.
    other->patience = 2;
    other->tip = Money(1, 0);
    t.Accept(served);
    t.engine.RunFor(1);
    EXPECT_FALSE(CounterPanels::QueueShown(t.queuePanel));
    // The queue is out of sight, yet its customers stay active in the scene, which is how their
    // waiting goes on.
    EXPECT_TRUE(other->GetGameObject()->ActiveInHierarchy());
    t.engine.RunFor(1.5);
    EXPECT_EQ(other->tip.TotalCents(), 50) << "its patience ran out once while the receipt was up";
}

TEST(QueueText, CountsTheQueueWithOrWithoutTheOneServed) {
    // With minusOne the customer being served is left out, so 3 reads "2". Results below zero are
    // shown as "0", as for a queue of -2.
    const struct {
        bool minusOne;
        int queue;
        std::string text;
        bool onePlus;
    } cases[] = {{true, 0, "0", false},  {true, 1, "0", false}, {true, 3, "2", true},
                 {false, 0, "0", false}, {false, 1, "1", true}, {false, -2, "0", false}};
    for (const auto& c : cases) {
        CounterSession t;
        t.Open();
        GameObject* o = t.scene.CreateObject("Queue");
        auto* label = o->AddComponent<Label>();
        auto* text = o->AddComponent<QueueText>();
        text->minusOne = c.minusOne;
        text->customersInQueue = label;
        int zero = 0, plus = 0;
        auto z = text->eventZero.Add([&] { ++zero; });
        auto p = text->eventOnePlus.Add([&] { ++plus; });
        t.engine.Step(1.0f / 60);
        // The zero event has already fired twice by now, so this baseline is subtracted before the
        // later ones are counted.
        const int zeroAfterStart = zero;
        EXPECT_EQ(zeroAfterStart, 2) << "the first activation and the first count";
        t.controller->customersInQueue = c.queue;
        // Two frames tell the modes apart: raising every frame gives 2, raising on a change gives
        // 1, and an unchanged zero gives 0.
        t.engine.Step(1.0f / 60);
        t.engine.Step(1.0f / 60);
        EXPECT_EQ(label->GetText(), c.text) << c.minusOne << " " << c.queue;
        const int raised = c.onePlus ? plus : zero - zeroAfterStart;
        // Every frame with minusOne; only on a change without.
        EXPECT_EQ(raised, c.minusOne ? 2 : (c.queue > 0 ? 1 : 0)) << c.minusOne << " " << c.queue;
    }
}

TEST(QueueText, TheReceiptsWaitingBadgeHidesAndComesBack) {
    CounterSession t;
    t.Open();
    GameObject* shipped = t.Place("CounterReceipt");
    ASSERT_NE(shipped, nullptr);
    GameObject* badge = shipped->Find("Waiting");
    Label* count = LabelAt(shipped, "Waiting/Count");
    ASSERT_TRUE(badge && count);
    // The queue drops to 1 and 0 and then rises to 2, so the badge must come back after being
    // hidden. Its label keeps being updated meanwhile, reading "0" while out of view.
    const struct {
        int queue;
        bool shown;
        std::string text;
    } steps[] = {{3, true, "2"}, {1, false, "0"}, {0, false, "0"}, {2, true, "1"}};
    for (const auto& s : steps) {
        t.controller->customersInQueue = s.queue;
        t.engine.Step(1.0f / 60);
        EXPECT_EQ(badge->ActiveSelf(), s.shown) << s.queue;
        EXPECT_EQ(count->GetText(), s.text) << s.queue;
    }
}
