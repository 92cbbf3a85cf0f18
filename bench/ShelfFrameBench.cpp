/*
 * Floor sets up two engines: one runs the shelves, the other holds one Bare component for each
 * shelf component that wants updates. The shelves have to be stocked and run before those
 * components are counted, since the count sizes the bare scene. Each benchmark iteration then
 * steps both engines through the same 60 frames, and PairedTimer sets one time against the other.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "PairedTimer.h"
#include "ShippedContent.h"
#include "TickingComponents.h"
#include "app/GameTypes.h"
#include "bakery/Slot.h"
#include "bakery/SlotManager.h"
#include "bakery/SlotObject.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "catalog/Upgrade.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/AssetStore.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"

// A frame of the shipped shelves with every shelf upgrade bought and 40 stacks on
// show, against a frame of as many components that do nothing, in the same run;
// "ratio" is shelf time over bare time.
using namespace bakery;

namespace {

constexpr int kStacks = 40;

class Bare : public Component {
public:
    // The clobber gives the call an effect the compiler must keep.
    void Update(float) override { benchmark::ClobberMemory(); }
};

struct Floor {
    PreferenceStore store{""};
    Engine bareEngine;
    Scene& bare = bareEngine.ResetScene("Bare");
    Engine engine;
    Scene& scene = engine.ResetScene("Main");
    size_t updating = 0;
    int shown = 0;

    Floor() {
        Log::SetEcho(false);
        PreferenceStore::SetCurrent(&store);
        shipped::Load();
        scene.BeginBatch();
        auto* inventories = shipped::MakeSession(scene)->GetComponent<Inventory>();
        scene.EndBatch();
        const Catalog* catalog = Catalog::SharedInstance();
        // The upgrades are unlocked before the shelves are instantiated and before any stock is
        // added.
        for (const auto& [hash, upgrade] : catalog->Upgrades) upgrade->Unlock(true);
        (void)TemplateLibrary::Global().Instantiate("Shelves", scene);
        inventories->LoadInventories();
        // One stack of every product: just what the trays, cases and racks hold.
        for (const auto& item : catalog->_bakedItems) inventories->_bakery->Add(item.get(), item->stackLimit, true);
        // A second of frames lets the slots put their objects out before they are counted.
        engine.RunFor(1);
        for (Slot* slot : scene.FindAll<Slot>()) shown += slot->DisplayedObject() != nullptr;
        // A wrong count is only reported: the benchmark still runs, and its shelfObjects counter
        // carries the real number.
        if (shown != kStacks) std::fprintf(stderr, "%d shelf objects on show, not %d\n", shown, kStacks);
        updating = TickingComponents(scene).size();
        for (size_t i = 0; i < updating; ++i) bare.CreateObject("Bare")->AddComponent<Bare>();
        // Takes the bare scene through its first frame outside the timing.
        bareEngine.Step(1.0f / 60);
    }
    ~Floor() {
        // The scene is replaced while the templates, types and store its components may use are
        // still there; only then are those taken away.
        engine.ResetScene("");
        shipped::Unload();
        PreferenceStore::SetCurrent(nullptr);
    }
};

} // namespace

static void BM_ShelfFrameFortyStacksOnShow(benchmark::State& state) {
    Floor f;
    PairedTimer timer;
    for (auto _ : state) {
        // Sixty steps of 1/60 s, so each timed span is one second of game time.
        timer.Game([&] {
            for (int i = 0; i < 60; ++i) f.engine.Step(1.0f / 60);
        });
        timer.Baseline([&] {
            for (int i = 0; i < 60; ++i) f.bareEngine.Step(1.0f / 60);
        });
    }
    timer.Report(state);
    state.counters["shelfObjects"] = f.shown;
    state.counters["components"] = double(f.updating);
}
BENCHMARK(BM_ShelfFrameFortyStacksOnShow)->Unit(benchmark::kMillisecond);
