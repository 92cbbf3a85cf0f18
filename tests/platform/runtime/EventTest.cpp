#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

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
    Connection second, added;
    auto first = ev.Add([&] {
        seen.push_back("first");
        second.Disconnect(); // removed before it is reached: not called
        added = ev.Add([&] { seen.push_back("added"); });
    });
    second = ev.Add([&] { seen.push_back("second"); });
    Connection self;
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

    ScopedConnection late;
    {
        Event<> shortLived;
        late = shortLived.Add([&] { ++calls; });
        EXPECT_TRUE(late.Connected());
    }
    EXPECT_FALSE(late.Connected());
    late.Disconnect(); // the event is gone; nothing to do and no crash
}
