#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Ref.h"

using namespace bakery;
using namespace bakery::test;
using V = std::vector<std::string>;

namespace {

struct Timed : Component {
    std::vector<std::string> log;
    Task Sequence() {
        log.push_back("begin");
        co_await WaitSeconds{0.5f};
        log.push_back("half");
        co_await NextFrame{};
        log.push_back("next");
        co_await WaitSeconds{1.0f};
        log.push_back("end");
    }
    Task HideSelfMidway() {
        log.push_back("before");
        GetGameObject()->SetActive(false);
        co_await WaitSeconds{0.1f};
        log.push_back("never");
    }
};

} // namespace

TEST(DelayedActions, RunOnceAtTheirTimeInOrder) {
    EngineTest t;
    auto* c = t.scene.CreateObject("o")->AddComponent<Timed>();
    c->Invoke(0.05f, [&] { c->log.push_back("b"); });
    c->Invoke(0.01f, [&] { c->log.push_back("a"); });
    c->Invoke(0.05f, [&] { c->log.push_back("b2"); });  // same time: order scheduled
    t.engine.Step(0.016f);
    EXPECT_EQ(c->log, (V{"a"}));
    t.engine.RunFor(0.1);
    EXPECT_EQ(c->log, (V{"a", "b", "b2"}));
}

TEST(DelayedActions, ZeroDelayScheduledFromAnActionWaitsForNextFrame) {
    EngineTest t;
    auto* c = t.scene.CreateObject("o")->AddComponent<Timed>();
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        c->Invoke(0, again);
    };
    c->Invoke(0, again);
    t.engine.Step(0.016f);
    EXPECT_EQ(runs, 1);
    t.engine.Step(0.016f);
    EXPECT_EQ(runs, 2);
}

TEST(DelayedActions, EndWithoutRunningWhenHiddenDestroyedOrCancelled) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, Timed*)> end;
    };
    const Case cases[] = {
        {"hidden", [](GameObject* o, Timed*) { o->SetActive(false); }},
        {"parent hidden", [](GameObject* o, Timed*) { o->Parent()->SetActive(false); }},
        {"destroyed", [](GameObject* o, Timed*) { o->Destroy(); }},
        {"cancelled", [](GameObject*, Timed* c) { c->CancelPending(); }},
    };
    for (const auto& tc : cases) {
        EngineTest t;
        GameObject* parent = t.scene.CreateObject("p");
        GameObject* o = parent->CreateChild("o");
        auto* c = o->AddComponent<Timed>();
        int ran = 0;
        c->Invoke(0.2f, [&] { ++ran; });
        c->StartCoroutine(c->Sequence());
        t.engine.Step(0.016f);
        tc.end(o, c);
        const bool destroyed = o->IsDestroying();
        if (!destroyed) {
            EXPECT_EQ(c->PendingCoroutineCount(), 0u) << tc.name;
            // Shown again: what was pending stays ended.
            parent->SetActive(true);
            o->SetActive(true);
        }
        Ref<Timed> alive(c);
        t.engine.RunFor(3.0);
        EXPECT_EQ(ran, 0) << tc.name;
        EXPECT_EQ(bool(alive), !destroyed) << tc.name;
        if (!destroyed) {
            EXPECT_EQ(c->log, (V{"begin"})) << tc.name;
        }
        EXPECT_EQ(t.engine.GetScheduler().PendingCount(), 0u) << tc.name;
    }
}

TEST(Coroutines, AwaitSecondsAndNextFrame) {
    EngineTest t;
    auto* c = t.scene.CreateObject("o")->AddComponent<Timed>();
    c->StartCoroutine(c->Sequence());
    EXPECT_EQ(c->log, (V{"begin"})) << "runs to its first await at once";
    t.engine.RunFor(0.45);
    EXPECT_EQ(c->log, (V{"begin"}));
    while (c->log.size() < 2 && t.engine.Clock().time < 1) t.engine.Step(0.016f);
    EXPECT_NEAR(t.engine.Clock().time, 0.5, 0.017);
    EXPECT_EQ(c->log, (V{"begin", "half"})) << "the next-frame wait does not resume in the same frame";
    t.engine.Step(0.016f);
    EXPECT_EQ(c->log, (V{"begin", "half", "next"}));
    t.engine.RunFor(1.1);
    EXPECT_EQ(c->log, (V{"begin", "half", "next", "end"}));
    EXPECT_EQ(c->PendingCoroutineCount(), 0u);
}

TEST(Coroutines, HidingItsOwnObjectEndsItSafely) {
    EngineTest t;
    auto* c = t.scene.CreateObject("o")->AddComponent<Timed>();
    c->StartCoroutine(c->HideSelfMidway());
    EXPECT_EQ(c->PendingCoroutineCount(), 0u);
    c->GetGameObject()->SetActive(true);
    t.engine.RunFor(1.0);
    EXPECT_EQ(c->log, (V{"before"}));
}

TEST(Coroutines, NotStartedOnInactiveObject) {
    EngineTest t;
    GameObject* o = t.scene.CreateObject("o");
    auto* c = o->AddComponent<Timed>();
    o->SetActive(false);
    c->StartCoroutine(c->Sequence());
    c->Invoke(0.1f, [] { FAIL() << "must not run"; });
    o->SetActive(true);
    t.engine.RunFor(2.0);
    EXPECT_TRUE(c->log.empty());
    EXPECT_TRUE(Log::Contains("not active", LogLevel::Warning));
}
