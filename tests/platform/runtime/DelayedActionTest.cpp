/*
 * Checks the delayed actions and coroutines that a component starts, with time moved on by
 * stepping the engine. Timed writes a word to its log at each stage, and the tests compare that
 * log after a chosen number of frames or seconds. Pending work belongs to the component that
 * started it: hiding, destroying or cancelling the owner ends it for good, and showing the object
 * again does not bring it back. The cases also cover order, zero delays, delays that fall on a
 * frame boundary and handles that cancel one action.
 */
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
    // Started at time 0 it logs "begin" at once, "half" at about 0.5 s, "next" one frame later and
    // "end" a second after that, so a full run needs a little over 1.5 s.
    Task Sequence() {
        log.push_back("begin");
        co_await WaitSeconds{0.5f};
        log.push_back("half");
        co_await NextFrame{};
        log.push_back("next");
        co_await WaitSeconds{1.0f};
        log.push_back("end");
    }
    // Hides its owner from inside the running coroutine. The body still runs as far as the next
    // await, and there it ends instead of waiting.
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
    // Scheduled out of time order on purpose: the 0.01 s action must overtake this one, and the
    // first 0.016 s step is long enough for that action alone.
    c->Invoke(0.05f, [&] { c->log.push_back("b"); });
    c->Invoke(0.01f, [&] { c->log.push_back("a"); });
    c->Invoke(0.05f, [&] { c->log.push_back("b2"); }); // same time: order scheduled
    t.engine.Step(0.016f);
    EXPECT_EQ(c->log, (V{"a"}));
    t.engine.RunFor(0.1);
    EXPECT_EQ(c->log, (V{"a", "b", "b2"}));
}

TEST(DelayedActions, ZeroDelayScheduledFromAnActionWaitsForNextFrame) {
    EngineTest t;
    auto* c = t.scene.CreateObject("o")->AddComponent<Timed>();
    int runs = 0;
    // The function captures itself by reference to schedule itself again. If a zero delay could
    // run within the same frame, a single Step would never finish.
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
        // Now one action (due at 0.2 s) and one coroutine (waiting until 0.5 s) are both pending,
        // so each ending has to clear both kinds.
        c->StartCoroutine(c->Sequence());
        t.engine.Step(0.016f);
        tc.end(o, c);
        // Destroy marks the object and leaves it readable until the engine steps, so the flag is
        // read now; after RunFor the pointer may no longer be used.
        const bool destroyed = o->IsDestroying();
        if (!destroyed) {
            EXPECT_EQ(c->PendingCoroutineCount(), 0u) << tc.name;
            // Shown again: what was pending stays ended.
            parent->SetActive(true);
            o->SetActive(true);
        }
        Ref<Timed> alive(c);
        // Longer than the 0.2 s action and the whole sequence, so anything that survived would
        // show.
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
    // Stops just short of the 0.5 s wait; the loop below then goes frame by frame to find when it
    // ends.
    t.engine.RunFor(0.45);
    EXPECT_EQ(c->log, (V{"begin"}));
    while (c->log.size() < 2 && t.engine.Clock().time < 1) t.engine.Step(0.016f);
    // The wait can end only on a frame, so up to one 0.016 s step late; the rest of the 0.017 is
    // for rounding.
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
    // Already ended when StartCoroutine returns, with no frame needed to clear it up.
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
    // Work started on a hidden object is dropped, not put off until it is shown, and each drop
    // leaves a warning in the log.
    c->StartCoroutine(c->Sequence());
    c->Invoke(0.1f, [] { FAIL() << "must not run"; });
    o->SetActive(true);
    t.engine.RunFor(2.0);
    EXPECT_TRUE(c->log.empty());
    // The expected text spells out the type with its namespace, so renaming Timed means changing
    // both messages.
    EXPECT_TRUE(Log::Contains("Coroutine dropped: (anonymous namespace)::Timed on " + o->Path() + " is not active",
                              LogLevel::Warning));
    EXPECT_TRUE(
        Log::Contains("Delayed action dropped: (anonymous namespace)::Timed on " + o->Path(), LogLevel::Warning));
}

// Float frame steps never add up exactly to a float delay (3 x 0.1f falls short of
// 0.3f); an action due on the frame's own time still runs in that frame, once.
TEST(DelayedActions, DueExactlyOnAFrameBoundaryRunsInThatFrameOnce) {
    struct Case {
        float step;
        int frames;
        float delay;
    };
    // The delays equal to a whole number of steps check both sides: 0.25 x 2 must run in frame 2,
    // neither a frame early nor a frame late.
    const Case cases[] = {
        {0.1f, 3, 0.3f},         {0.1f, 5, 0.5f},  {1.0f / 60.0f, 60, 1.0f},
        {1.0f / 30.0f, 9, 0.3f}, {0.25f, 2, 0.5f}, {0.016f, 1, 0.016f},
    };
    for (const auto& tc : cases) {
        EngineTest t;
        auto* c = t.scene.CreateObject("o")->AddComponent<Timed>();
        int runs = 0;
        uint64_t ranIn = 0;
        c->Invoke(tc.delay, [&] {
            ++runs;
            ranIn = t.engine.Clock().frame;
        });
        // Three frames past the due one, to catch an action that runs a second time.
        for (int i = 0; i < tc.frames + 3; ++i) t.engine.Step(tc.step);
        EXPECT_EQ(runs, 1) << tc.step << " x " << tc.frames;
        // Frames count from 1: a delay of 0.016 with a step of 0.016 runs in frame 1.
        EXPECT_EQ(ranIn, uint64_t(tc.frames)) << tc.step << " x " << tc.frames;
    }
}

TEST(DelayedActions, HandleCancelsOnlyItsOwnAction) {
    EngineTest t;
    GameObject* o = t.scene.CreateObject("o");
    auto* c = o->AddComponent<Timed>();
    DelayedAction first = c->Invoke(0.1f, [&] { c->log.push_back("first"); });
    DelayedAction second = c->Invoke(0.1f, [&] { c->log.push_back("second"); });
    // A copied handle speaks for the same action and schedules nothing new: "second" is logged
    // once.
    DelayedAction copy = second;
    EXPECT_TRUE(first.Pending());
    first.Cancel();
    first.Cancel(); // twice is harmless
    EXPECT_FALSE(first.Pending());
    EXPECT_TRUE(copy.Pending());
    t.engine.RunFor(0.2);
    EXPECT_EQ(c->log, (V{"second"}));
    EXPECT_FALSE(second.Pending()) << "an action that ran is no longer pending";
    second.Cancel(); // after it ran: nothing to do

    struct End {
        const char* name;
        std::function<void(GameObject*, Timed*)> end;
    };
    const End ends[] = {
        {"hidden", [](GameObject* g, Timed*) { g->SetActive(false); }},
        {"cancel all", [](GameObject*, Timed* x) { x->CancelPending(); }},
        {"destroyed", [](GameObject* g, Timed*) { g->Destroy(); }},
    };
    for (const auto& e : ends) {
        EngineTest u;
        GameObject* g = u.scene.CreateObject("g");
        auto* x = g->AddComponent<Timed>();
        // FAIL returns from the function it is in, so it needs one that returns void, as this
        // lambda does.
        DelayedAction a = x->Invoke(1.0f, [] { FAIL() << "must not run"; });
        Ref<GameObject> alive(g);
        e.end(g, x);
        // The step lets a destroyed object really go, so that the reference reads as empty. The
        // handle can still be asked after its owner is gone.
        u.engine.Step(0.016f);
        EXPECT_FALSE(a.Pending()) << e.name;
        if (alive) {
            alive->SetActive(true);
            EXPECT_FALSE(a.Pending()) << e.name << ": showing again does not revive it";
        }
        // Runs past the 1 s delay, so an action that was still alive would reach its FAIL.
        u.engine.RunFor(1.5);
    }

    o->SetActive(false);
    // Invoke on a hidden object still returns a handle, one that is not pending, just like a
    // default-made one.
    DelayedAction dropped = c->Invoke(0.1f, [] {});
    EXPECT_FALSE(dropped.Pending());
    EXPECT_FALSE(DelayedAction().Pending());
}
