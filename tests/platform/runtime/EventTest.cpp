/*
 * Checks how an event calls its listeners and how long a subscription lasts, including changes
 * made while a raise is running. Add hands back a connection that ends the subscription when its
 * scoped owner is destroyed, while Release and AddUnowned leave the listener in place without an
 * owner. Listeners record into local variables that are compared after the raise.
 */
#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace bakery;

TEST(Event, CallsListenersInOrderAddedWithArguments) {
    Event<int, std::string> ev;
    std::vector<std::string> seen;
    auto a = ev.Add([&](int n, std::string s) { seen.push_back("a" + std::to_string(n) + s); });
    auto b = ev.Add([&](int n, std::string s) { seen.push_back("b" + std::to_string(n) + s); });
    ev.Raise(1, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(Event, ChangesDuringRaiseAreSafe) {
    Event<> ev;
    std::vector<std::string> seen;
    // Declared ahead of the listeners, which capture them by reference and disconnect or assign
    // them in the middle of the raise.
    ScopedConnection second, added;
    auto first = ev.Add([&] {
        seen.push_back("first");
        second.Disconnect(); // removed before it is reached: not called
        // A listener added during a raise waits for the next one, so "added" is missing from the
        // first result.
        added = ev.Add([&] { seen.push_back("added"); });
    });
    second = ev.Add([&] { seen.push_back("second"); });
    ScopedConnection self;
    self = ev.Add([&] {
        seen.push_back("self");
        self.Disconnect(); // a listener may remove itself while it runs
    });
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "self"}));
    seen.clear();
    first.Disconnect();
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"added"}));
    EXPECT_EQ(ev.ListenerCount(), 1u);
}

TEST(Event, ScopedConnectionEndsWithOwnerAndOutlivesEvent) {
    int calls = 0;
    Event<> ev;
    {
        ScopedConnection c = ev.Add([&] { ++calls; });
        ev.Raise();
    }
    ev.Raise();
    EXPECT_EQ(calls, 1);

    // Declared outside the block so that the connection outlives the event it belongs to.
    ScopedConnection late;
    {
        Event<> shortLived;
        late = shortLived.Add([&] { ++calls; });
        EXPECT_TRUE(late.Connected());
    }
    EXPECT_FALSE(late.Connected());
    late.Disconnect(); // the event is gone; nothing to do and no crash
}

// A listener that disconnects itself, or grows the list enough to move it, keeps
// running with its own captures intact (the sanitizer build sees a freed capture).
TEST(Event, RunningListenerSurvivesItsOwnRemovalAndListGrowth) {
    Event<> ev;
    std::vector<ScopedConnection> grown;
    ScopedConnection self;
    auto name = std::make_shared<std::string>("captured");
    std::string seen;
    self = ev.Add([&, name] {
        self.Disconnect();
        for (int i = 0; i < 64; ++i) grown.push_back(ev.Add([] {}));
        seen = *name;
    });
    // Leaves the listener's own copy as the last owner, so the string would die with the lambda if
    // the list destroyed it in mid-call.
    name.reset();
    ev.Raise();
    EXPECT_EQ(seen, "captured");
    EXPECT_EQ(ev.ListenerCount(), 64u);
    // Destroying the 64 scoped connections removes their listeners one by one.
    grown.clear();
    EXPECT_EQ(ev.ListenerCount(), 0u);
}

TEST(Event, NestedRaiseAndClearDuringRaise) {
    Event<int> ev;
    std::vector<int> seen;
    auto a = ev.Add([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) ev.Raise(1);
    });
    auto b = ev.Add([&](int depth) {
        seen.push_back(10 + depth);
        if (depth == 0) ev.Clear();
    });
    auto c = ev.Add([&](int depth) { seen.push_back(20 + depth); });
    // The first listener logs 0 and raises 1, which logs 1, 11 and 21. Back in the outer raise,
    // the second logs 10 and clears the list, so 20 is never logged.
    ev.Raise(0);
    // The inner raise reaches everyone; after Clear the outer one stops.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 11, 21, 10}));
    EXPECT_EQ(ev.ListenerCount(), 0u);
    EXPECT_FALSE(a.Connected());
    seen.clear();
    ev.Raise(0);
    EXPECT_TRUE(seen.empty());
}

TEST(Event, OwnershipCanBeGivenUpOnPurpose) {
    Event<> ev;
    int calls = 0;
    Connection unowned;
    {
        ScopedConnection owned = ev.Add([&] { ++calls; });
        // Takes the connection out of its scoped owner, so the end of the block no longer
        // disconnects it.
        unowned = owned.Release();
        Connection plain = ev.AddUnowned([&] { calls += 10; });
    }
    ev.Raise();
    // Both listeners outlived the block: 1 + 10 = 11. After the first is disconnected, the next
    // raise adds 10 more.
    EXPECT_EQ(calls, 11);
    unowned.Disconnect();
    ev.Raise();
    EXPECT_EQ(calls, 21);
}
