/*
 * Measures what one engine frame costs with 200 objects in the scene, in three variants that
 * differ in what the objects carry. The benchmarks pass a state name, or null for the baseline, to
 * Run, which registers the controller, has Fill populate a new scene, plays one second untimed and
 * then times single steps.
 */
#include <benchmark/benchmark.h>

#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"

// A frame of 200 popups resting in "Idle" (entry played out) against a frame of
// 200 objects whose component does nothing, and against 200 animators fading
// one track, to show what a resting animator costs per frame.
namespace {

const char* kController = R"({
  "parameters": [{"name": "Exit", "type": "trigger"}],
  "states": [{"name": "Enter", "clip": "Enter"}, {"name": "Idle"}, {"name": "Pulse", "clip": "Enter", "loop": true}],
  "defaultState": "Enter",
  "transitions": [{"from": "Enter", "to": "Idle", "exitTime": 1},
                  {"from": "Any", "to": "Idle", "conditions": [{"trigger": "Exit"}]}],
  "clips": {"Enter": {"length": 0.25, "tracks": [
    {"property": "scale", "keyframes": [{"time": 0, "value": 0.8, "easing": "easeOut"}, {"time": 0.25, "value": 1}]}]}}
})";

class Idle : public bakery::Component {
public:
    void Update(float) override { benchmark::ClobberMemory(); }
};

constexpr int kObjects = 200;

void Fill(bakery::Scene& scene, const char* playState) {
    for (int i = 0; i < kObjects; ++i) {
        bakery::GameObject* o = scene.CreateObject("Popup");
        // Null picks the baseline, and the continue keeps the string comparison below from being
        // given a null pointer.
        if (!playState) {
            o->AddComponent<Idle>();
            continue;
        }
        // The object is inactive while the animator is added and its controller set, so the name
        // is in place before activation.
        o->SetActive(false);
        o->AddComponent<bakery::Animator>()->controller = "bench";
        o->SetActive(true);
        // Idle needs no Play call: the default Enter state moves there by itself once its 0.25
        // second clip has played.
        if (std::string(playState) != "Idle") o->GetComponent<bakery::Animator>()->Play(playState);
    }
}

void Run(benchmark::State& state, const char* playState) {
    bakery::Log::SetEcho(false);
    bakery::AnimationLibrary::Global().Clear();
    (void)bakery::AnimationLibrary::Global().AddFromJson("bench.json", kController);
    bakery::Engine engine;
    Fill(engine.ResetScene("Bench"), playState);
    engine.RunFor(1); // entries played out
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    // Counts object updates, not frames: 1,000 iterations report 200,000 items.
    state.SetItemsProcessed(state.iterations() * kObjects);
    bakery::AnimationLibrary::Global().Clear();
}

} // namespace

static void BM_FrameBaselineEmptyComponents(benchmark::State& state) { Run(state, nullptr); }
BENCHMARK(BM_FrameBaselineEmptyComponents);

static void BM_FrameIdleAnimators(benchmark::State& state) { Run(state, "Idle"); }
BENCHMARK(BM_FrameIdleAnimators);

static void BM_FrameLoopingAnimators(benchmark::State& state) { Run(state, "Pulse"); }
BENCHMARK(BM_FrameLoopingAnimators);
