/*
 * Feeds AutoplayChecks hand-made sequences of events and sightings, with no game running, and
 * compares the failures and totals it keeps. Events such as CashChanged, BatchMoving and
 * TipJarChanged build up what the books should hold, and sightings such as CashSeen,
 * ShelvesCounted and TipJarSeen are held against them. The Start calls set opening amounts, so
 * they come before the events that build on them. Events carry dollars and cents apart, while
 * started and seen amounts are in cents.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AutoplayChecks.h"

using bakery::AutoplayChecks;

// Each case feeds what a run would see and names the rule it must break (empty: none).
TEST(AutoplayChecks, EachRuleBreaksOnItsFaultAndHoldsOnSoundPlay) {
    const struct {
        const char* name;
        std::function<void(AutoplayChecks&)> feed;
        const char* broken; // a piece of the failure text, or "" when every rule holds
    } cases[] = {
        {"purchases and rewards through the event",
         [](AutoplayChecks& c) {
             c.StartCash(50000);
             c.CashChanged(-17, 0);
             c.CashChanged(3, 25);
             // 500.00 less 17.00 plus 3.25 is 486.25, so the sighting agrees with the events.
             c.CashSeen(50000 - 1700 + 325, 1);
         },
         ""},
        {"cash written behind the event's back",
         [](AutoplayChecks& c) {
             c.StartCash(50000);
             c.CashChanged(-17, 0);
             // The event brings the books to 50000 - 1700 = 48300, so an unchanged 50000 breaks
             // the rule, and the text quotes the booked amount.
             c.CashSeen(50000, 1);
         },
         "makes $483.00"},
        {"a moved batch reaches the shelves, then some is sold",
         [](AutoplayChecks& c) {
             c.BatchMoving(24);
             c.ShelvesCounted(24, 1);
             // A falling count needs no event of its own: 24 to 20 is taken as four units gone
             // from the shelves.
             c.ShelvesCounted(20, 2);
         },
         ""},
        {"goods from nothing",
         [](AutoplayChecks& c) {
             c.BatchMoving(12);
             c.ShelvesCounted(12, 1);
             // The first count uses up the whole batch of 12, so the thirteenth unit has nothing
             // left to come from.
             c.ShelvesCounted(13, 2);
         },
         "1 units reached the shelves but only 0"},
        {"a batch that did not fit is not counted twice",
         [](AutoplayChecks& c) {
             c.BatchMoving(24);
             c.BatchMoving(24);
             // The second announcement does not add to the first, so a rise of 48 is more than the
             // bot may account for.
             c.ShelvesCounted(48, 1);
         },
         "48 units reached"},
        {"a continued save's stock is where the counts start",
         [](AutoplayChecks& c) {
             c.StartShelves(31);
             c.ShelvesCounted(25, 1);
             c.BatchMoving(24);
             // 31 to 25 is a sale of six, then the batch of 24 explains the rise to 49.
             c.ShelvesCounted(49, 2);
         },
         ""},
        {"goods from nothing on a continued save",
         [](AutoplayChecks& c) {
             c.StartShelves(31);
             c.ShelvesCounted(32, 1);
         },
         "1 units reached the shelves but only 0"},
        {"negative stock", [](AutoplayChecks& c) { c.StockSeen("pantry", "flour", -1, 3); }, "holds -1 of flour"},
        {"a popup up for a minute exactly is fine",
         [](AutoplayChecks& c) {
             c.PopupSeen(true, 10);
             c.PopupSeen(true, 70);
             // The sighting without a popup ends the first spell, so the next is timed from 100
             // and lasts 50 s, not 140 s from the start.
             c.PopupSeen(false, 71);
             c.PopupSeen(true, 100);
             c.PopupSeen(true, 150);
         },
         ""},
        {"a popup stuck",
         [](AutoplayChecks& c) {
             c.PopupSeen(true, 10);
             c.PopupSeen(true, 71);
         },
         "stayed up for 61.0 s"},
        {"a customer waiting forever", [](AutoplayChecks& c) { c.CustomerWait(601, 900); }, "waiting for 601.0 s"},
        {"an error in the log", [](AutoplayChecks& c) { c.LoggedError("no pantry", 5); }, "logged an error: no pantry"},
        {"tips collected into the cash in the frame they leave the jar",
         [](AutoplayChecks& c) {
             c.StartCash(1000);
             c.StartTipJar(0);
             c.TipJarChanged(1, 20);
             c.TipJarSeen(120, 1);
             c.CashChanged(4, 0); // a sale landing in the same frame
             // A collection carries the minus sign on both parts, and its credit follows as a cash
             // event. The 4.00 sale just before must not be mistaken for that credit.
             c.TipJarChanged(-1, -20);
             c.CashChanged(1, 20);
             c.CashSeen(1000 + 400 + 120, 3);
             c.TipJarSeen(0, 3);
         },
         ""},
        {"tips taken from the jar that never reach the cash",
         [](AutoplayChecks& c) {
             c.StartCash(1000);
             c.StartTipJar(500);
             c.TipJarChanged(-5, 0);
             // Cash matches its own events here, so the tip rule is the one that breaks.
             c.CashSeen(1000, 2);
         },
         "$5.00 left the tip jar but the cash was not credited"},
        {"a collection credited short",
         [](AutoplayChecks& c) {
             c.StartCash(1000);
             c.StartTipJar(500);
             c.TipJarChanged(-5, 0);
             c.CashChanged(4, 99);
             // 1000 + 499 = 1499 keeps the cash rule, leaving the missing cent to the tip rule
             // alone.
             c.CashSeen(1499, 2);
         },
         "$5.00 left the tip jar"},
        {"a jar emptied behind its events' back",
         [](AutoplayChecks& c) {
             c.StartTipJar(0);
             c.TipJarChanged(2, 50);
             c.TipJarSeen(0, 4);
         },
         "the tip jar holds $0.00 but its tips and collections make $2.50"},
    };
    for (const auto& c : cases) {
        AutoplayChecks checks;
        c.feed(checks);
        const std::string broken = c.broken;
        if (broken.empty()) {
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(checks.Failures().empty()) << c.name << ": " << checks.Failures().front();
        } else {
            // Exactly one failure is wanted, so a fault that also trips a second rule fails the
            // case. The assertion also leaves the test before front() could read an empty list.
            ASSERT_EQ(checks.Failures().size(), 1u) << c.name;
            EXPECT_NE(checks.Failures().front().find(broken), std::string::npos)
                << c.name << ": " << checks.Failures().front();
        }
    }
}

TEST(AutoplayChecks, TotalsFollowTheEventsAndARuleIsReportedOnce) {
    AutoplayChecks checks;
    checks.StartCash(100);
    checks.CashChanged(2, 50);
    checks.CashChanged(-1, -25);
    EXPECT_EQ(checks.Credits(), 250);
    EXPECT_EQ(checks.Debits(), 125);
    checks.BatchMoving(10);
    checks.ShelvesCounted(10, 1);
    checks.ShelvesCounted(4, 2);
    EXPECT_EQ(checks.UnitsBaked(), 10);
    EXPECT_EQ(checks.UnitsLeftShelves(), 6);
    EXPECT_EQ(checks.BatchesMoved(), 1);
    // The books make 100 + 250 - 125 = 225, so both sightings are wrong, yet only the first, at 3
    // s, is kept.
    checks.CashSeen(1, 3);
    checks.CashSeen(2, 4);
    ASSERT_EQ(checks.Failures().size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(checks.Failures().front().rfind("at 3.0 s:", 0), 0u) << checks.Failures().front();
    checks.StartTipJar(0);
    checks.TipJarChanged(3, 0);
    checks.TipJarChanged(-3, 0);
    // With no whole dollars the sign sits on the cents alone, and it must still count as a
    // collection: 300 + 75 = 375 over two.
    checks.TipJarChanged(0, 75);
    checks.TipJarChanged(0, -75);
    EXPECT_EQ(checks.TipsCollected(), 375);
    EXPECT_EQ(checks.TipCollections(), 2);
}
