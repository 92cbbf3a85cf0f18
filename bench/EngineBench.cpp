/*
 * Sets two engine mechanisms, the frame step and the scheduler, against the simplest standard C++
 * that does similar work. Each pair shares its count, kComponents or kActions, so the times
 * reported for its two halves can be compared directly. Scenes are built before the timed loops.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <queue>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"

using namespace bakery;

namespace {

struct Idle : Component {
    void Update(float dt) override { benchmark::DoNotOptimize(dt); }
};

struct Scheduled : Component {
    int runs = 0;
};

constexpr int kComponents = 2000;
constexpr int kActions = 10000;

} // namespace

// One frame of 2,000 active components that do nothing.
static void BM_FrameStep2000Components(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.ResetScene("bench");
    GameObject* root = scene.CreateObject("root");
    // 500 rows of four components make the 2,000, so the step also has a hierarchy of objects to
    // go through.
    for (int i = 0; i < kComponents / 4; ++i) {
        GameObject* row = root->CreateChild("row");
        for (int j = 0; j < 4; ++j) row->AddComponent<Idle>();
    }
    // One untimed step keeps first-frame work out of the measurement.
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_FrameStep2000Components);

// Baseline: a plain loop of virtual calls over the same components.
static void BM_Baseline2000VirtualCalls(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.ResetScene("bench");
    GameObject* root = scene.CreateObject("root");
    std::vector<Component*> all;
    for (int i = 0; i < kComponents / 4; ++i) {
        GameObject* row = root->CreateChild("row");
        for (int j = 0; j < 4; ++j) all.push_back(row->AddComponent<Idle>());
    }
    for (auto _ : state)
        for (Component* c : all) c->Update(1.0f / 60);
}
BENCHMARK(BM_Baseline2000VirtualCalls);

// Scheduling 10,000 delayed actions over a second and running them all.
static void BM_Schedule10000DelayedActions(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.ResetScene("bench");
    auto* c = scene.CreateObject("o")->AddComponent<Scheduled>();
    Scheduler& scheduler = engine.GetScheduler();
    for (auto _ : state) {
        const double now = engine.Clock().time;
        // 7919 shares no factor with 10,000, so the remainders hit every value from 0 to 9,999
        // once in scattered order: i = 1 gives 7919, i = 2 gives 5838. Scaled by 1e-4, the delays
        // run from 0 to 0.9999 seconds.
        for (int i = 0; i < kActions; ++i)
            scheduler.After(now + (i * 7919 % kActions) * 1e-4, c->GetHandle(), c->Epoch(), [c] { ++c->runs; });
        // Two seconds lies past the latest due time, now + 0.9999, so no action is left over for
        // the next iteration.
        scheduler.RunDue(now + 2.0, engine.Clock().frame);
    }
    benchmark::DoNotOptimize(c->runs);
}
BENCHMARK(BM_Schedule10000DelayedActions);

// Baseline: pushing and popping as many entries of a std::priority_queue.
static void BM_Baseline10000PriorityQueue(benchmark::State& state) {
    struct Entry {
        double due;
        uint64_t seq;
        std::function<void()> action;
        // The comparison is reversed because priority_queue keeps its largest entry on top: the
        // earliest due time comes out first, and on a tie the lower seq.
        bool operator<(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    int runs = 0;
    for (auto _ : state) {
        std::priority_queue<Entry> q;
        for (int i = 0; i < kActions; ++i) q.push({(i * 7919 % kActions) * 1e-4, uint64_t(i), [&runs] { ++runs; }});
        while (!q.empty()) {
            // top() returns a const reference, so the cast is what allows moving the action out
            // instead of copying it. The moved-from entry keeps its due and seq, which are plain
            // numbers, so the heap order still holds for the pop.
            Entry e = std::move(const_cast<Entry&>(q.top()));
            q.pop();
            e.action();
        }
    }
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_Baseline10000PriorityQueue);
