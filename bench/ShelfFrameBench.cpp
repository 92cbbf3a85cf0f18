#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PairedTimer.h"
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
namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(__FILE__).parent_path().parent_path() / "content";
constexpr int kStacks = 40;

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Bare : public Component {
public:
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
        TypeRegistry& types = TypeRegistry::Global();
        types.Clear();
        RegisterPlatformTypes(types);
        RegisterGameTypes(types);
        for (const auto& e : fs::directory_iterator(kContent / "prefabs"))
            (void)TemplateLibrary::Global().Add(e.path().stem().string(), Read(e.path()), e.path().filename().string());
        for (const auto& e : fs::directory_iterator(kContent / "animations"))
            if (e.path().extension() == ".json")
                (void)AnimationLibrary::Global().AddFromJson(e.path().filename().string(), Read(e.path()));
        AssetStore::Current().MountFolder("data", (kContent / "data").string());

        scene.BeginBatch();
        GameObject* session = scene.CreateObject("Session");
        session->AddComponent<Catalog>();
        auto* inventories = session->AddComponent<Inventory>();
        inventories->_bakery = session->CreateChild("Bakery")->AddComponent<InventorySystem>();
        inventories->_pantry = session->CreateChild("Pantry")->AddComponent<InventorySystem>();
        inventories->_snacks = session->CreateChild("Snacks")->AddComponent<InventorySystem>();
        inventories->_bakery->dataPrefixTag = "InventoryBakery";
        inventories->_snacks->dataPrefixTag = "InventorySnacks";
        scene.EndBatch();
        const Catalog* catalog = Catalog::SharedInstance();
        for (const auto& [hash, upgrade] : catalog->Upgrades) upgrade->Unlock(true);
        (void)TemplateLibrary::Global().Instantiate("Shelves", scene);
        inventories->LoadInventories();
        // One stack of every product: just what the trays, cases and racks hold.
        for (const auto& item : catalog->_bakedItems) inventories->_bakery->Add(item.get(), item->stackLimit, true);
        engine.RunFor(1);
        for (Slot* slot : scene.FindAll<Slot>()) shown += slot->DisplayedObject() != nullptr;
        if (shown != kStacks) std::fprintf(stderr, "%d shelf objects on show, not %d\n", shown, kStacks);
        updating = TickingComponents(scene).size();
        for (size_t i = 0; i < updating; ++i) bare.CreateObject("Bare")->AddComponent<Bare>();
        bareEngine.Step(1.0f / 60);
    }
    ~Floor() {
        engine.ResetScene("");
        AssetStore::Current().Unmount("data");
        TemplateLibrary::Global().Clear();
        AnimationLibrary::Global().Clear();
        TypeRegistry::Global().Clear();
        PreferenceStore::SetCurrent(nullptr);
    }
};

} // namespace

static void BM_ShelfFrameFortyStacksOnShow(benchmark::State& state) {
    Floor f;
    PairedTimer timer;
    for (auto _ : state) {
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
