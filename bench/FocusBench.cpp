#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "PairedTimer.h"
#include "ShippedContent.h"
#include "catalog/BakedItem.h"
#include "catalog/Catalog.h"
#include "core/MainStateController.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/UIInput.h"

// What the keyboard costs on the shipped main scene with the cookbook open, every
// recipe unlocked (its recipe and ingredient lists full): one Tab, which finds every control a tap could
// reach and steps to the next, and one frame's check of the focus while the ring
// shows, each against one hit test of a tap at the middle of the screen, the
// pointer's own cost, in the same run. "ratio" is the key's time over the tap's.
using namespace bakery;

namespace {

struct OpenKitchen {
    PreferenceStore store{""};
    Engine engine;
    Scene& scene = engine.ResetScene("Main");
    UIInput input{engine};
    FocusManager focus{engine, input};
    size_t candidates = 0;

    OpenKitchen() {
        Log::SetEcho(false);
        PreferenceStore::SetCurrent(&store);
        shipped::Load();
        store.SetInt("PlayerNewGame", 1);
        const Status r = SceneLoader::Load(scene, shipped::Read(shipped::kContent / "scenes/main/Main.json"),
                                           "Main.json", TemplateLibrary::Global());
        if (!r) std::fprintf(stderr, "%s\n", r.Error().c_str());
        if (const Catalog* catalog = Catalog::SharedInstance())
            for (const auto& item : catalog->_bakedItems) store.SetInt(item->RecipeLevelKey(), 3);
        engine.Step(1.0f / 60);
        if (MainStateController* states = MainStateController::SharedInstance()) states->SetState("kitchen");
        if (GameObject* popup = scene.Find("Main/CookBook")) popup->SetActive(true);
        engine.RunFor(0.5);
        focus.Press(NavAction::Next); // the ring, on the first control
        candidates = focus.Candidates().size();
    }
    ~OpenKitchen() {
        engine.ResetScene("");
        shipped::Unload();
        PreferenceStore::SetCurrent(nullptr);
    }
};

// Runs `work` paired with one hit test of a tap at the middle of the screen.
template <class F>
void AgainstATap(benchmark::State& state, OpenKitchen& k, F&& work) {
    PairedTimer timer;
    for (auto _ : state) {
        timer.Game(work);
        timer.Baseline([&] { benchmark::DoNotOptimize(k.input.ElementAt({400, 240})); });
    }
    timer.Report(state);
}

} // namespace

static void BM_FocusTabAgainstATapsHitTest(benchmark::State& state) {
    OpenKitchen k;
    AgainstATap(state, k, [&] { k.focus.Press(NavAction::Next); });
    state.counters["candidates"] = double(k.candidates);
}
BENCHMARK(BM_FocusTabAgainstATapsHitTest);

static void BM_FocusFrameCheckAgainstATapsHitTest(benchmark::State& state) {
    OpenKitchen k;
    AgainstATap(state, k, [&] { k.focus.Update(1.0f / 60); });
}
BENCHMARK(BM_FocusFrameCheckAgainstATapsHitTest);

// The same with a pad in use: the badges follow the focus and the shortcuts.
static void BM_FocusPadFrameAgainstATapsHitTest(benchmark::State& state) {
    OpenKitchen k;
    k.focus.Press(NavAction::Down, false, true);
    k.focus.Release(NavAction::Down);
    AgainstATap(state, k, [&] { k.focus.Update(1.0f / 60); });
}
BENCHMARK(BM_FocusPadFrameAgainstATapsHitTest);
