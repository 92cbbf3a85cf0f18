/*
 * Checks when new customers join the queue: how the number of stacks limits it, how the guide
 * steps slow it down, and what happens to an arrival while the counter is hidden. The tests do not
 * wait for the controller's arrival timer but set it to run out in the next frame, which turns
 * each frame into one check. Shown counts the places that are switched on, while the controller's
 * customersInQueue also counts a customer who is still pending.
 */
#include <gtest/gtest.h>

#include "bakery/CounterFixture.h"
#include "platform/system/Random.h"

using namespace bakery;
using namespace bakery::test;

namespace {

constexpr float FRAME = 1.0f / 60;

struct ArrivalSession : CounterSession {
    // n stacks of cookies, one per Add (a whole stack never tops another up).
    void Stacks(int n) {
        // An ASSERT in a helper leaves only the helper, so after a failed Add the test goes on
        // with fewer stacks.
        for (int i = 0; i < n; ++i) ASSERT_TRUE(bakeryInv->Add(AnyItem("cookies"), 10, true));
    }
    int Shown() const {
        int n = 0;
        for (const Customer* c : customers) n += c->GetGameObject()->ActiveSelf();
        return n;
    }
    // Up to `checks` arrival checks, one per frame; true once someone new came.
    bool SomeoneCame(int checks) {
        const int before = Shown();
        for (int i = 0; i < checks; ++i) {
            // Half a frame is left on the timer, so the full frame stepped next takes it past zero
            // and forces a check. It is set again each round because a check restarts it.
            controller->customerFrequencyTimer = FRAME / 2;
            engine.Step(FRAME);
            if (Shown() > before) return true;
        }
        return false;
    }
};

} // namespace

TEST(CustomerArrival, TheStockDecidesHowManyMayQueue) {
    // The rows bracket each limit from both sides: 1 stack allows one customer, 2 allow two, 4
    // allow three, 8 allow four and 12 allow five. So 7 stacks with three waiting bring no one,
    // while 8 do. Thirty stacks still stop at five, the number of places.
    const struct {
        int stacks;
        int waiting;
        bool mayCome;
    } cases[] = {
        {1, 0, true}, {1, 1, false},  {2, 1, true},  {3, 2, false},  {4, 2, true},   {7, 3, false},
        {8, 3, true}, {11, 4, false}, {12, 4, true}, {12, 5, false}, {30, 5, false},
    };
    for (const auto& c : cases) {
        ArrivalSession t;
        t.Open();
        t.Stacks(c.stacks);
        // A customer whose tip is gone leaves after one more patience period. Nine dollars takes
        // many halvings, so nobody walks out and frees a place during the 200 checks.
        for (int i = 0; i < c.waiting; ++i) t.Waiting({{"cookies", 1}}, size_t(i))->tip = Money(9, 0);
        EXPECT_EQ(t.SomeoneCame(200), c.mayCome) << c.stacks << " stacks, " << c.waiting << " waiting";
        EXPECT_EQ(t.controller->customersInQueue, c.waiting + (c.mayCome ? 1 : 0)) << c.stacks;
    }
}

TEST(CustomerArrival, NoStockNoCustomersAndTheGuideSetsThePace) {
    {
        ArrivalSession t;
        t.Open();
        t.engine.RunFor(60);
        EXPECT_EQ(t.Shown(), 0) << "nothing to sell";
    }
    {
        ArrivalSession t;
        t.Open(false);
        t.Stacks(1);
        t.engine.RunFor(60);
        EXPECT_EQ(t.Shown(), 0) << "not before the first batch has been moved to the bakery";
        EXPECT_FLOAT_EQ(t.controller->customerFrequencyTimer, 1 - FRAME);
        // The "customers" step stays open here, so the guide's pace still applies while the stock
        // is now allowed to draw someone.
        GuideIndicator::SetComplete("movetobakery", true);
        t.engine.RunFor(6);
        EXPECT_EQ(t.Shown(), 1) << "the first customer is checked for every half second";
        EXPECT_LE(t.controller->customerFrequencyTimer, 10);
    }
}

TEST(CustomerArrival, OneDueWhileTheQueueIsAwayWaitsAndComesWhenItIsBack) {
    ArrivalSession t;
    t.Open();
    // Twelve stacks leave room for five, so the count of one further down is not caused by the
    // stock limit.
    t.Stacks(12);
    GameObject* counter = t.queuePanel->Parent();
    counter->SetActive(false); // the player is elsewhere
    // The loop watches customersInQueue, because with the counter hidden a new arrival is counted
    // but its place is not switched on.
    for (int i = 0; i < 200 && t.controller->customersInQueue == 0; ++i) {
        t.controller->customerFrequencyTimer = FRAME / 2;
        t.engine.Step(FRAME);
    }
    ASSERT_EQ(t.controller->customersInQueue, 1);
    EXPECT_TRUE(t.customers[0]->isPending);
    EXPECT_EQ(t.Shown(), 0);
    EXPECT_TRUE(Log::Contains("Customer Pending."));
    EXPECT_EQ(t.Plays("customer"), 1);

    counter->SetActive(true);
    t.controller->BakeryOnEnable();
    t.engine.Step(FRAME);
    EXPECT_EQ(t.Shown(), 1) << "the pending customer, and no one new in the forced check";
    EXPECT_FALSE(t.customers[0]->isPending);
    EXPECT_TRUE(t.customers[0]->orderActive);
    EXPECT_EQ(t.controller->customersInQueue, 1);
    EXPECT_FLOAT_EQ(t.controller->customerFrequencyTimer, GameController::CUSTOMER_FREQUENCY_BASETIME);
}
