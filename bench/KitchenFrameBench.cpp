#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ShippedContent.h"
#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlTextCache.h"
#include "core/GameController.h"
#include "app/GameTypes.h"
#include "core/MainStateController.h"
#include "kitchen/Oven.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/Archive.h"
#include "platform/content/ArchiveSource.h"
#include "platform/content/AssetStore.h"
#include "platform/render/SceneDrawer.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"

// A frame of the shipped main scene on its kitchen screen, six ovens baking and
// every popup closed, drawn with the shipped 4x pictures into a 1280 x 768 output
// of the software renderer as the window is, against a frame of as many
// components that do nothing followed by the least a frame can draw: the same
// output cleared whole, as the minimal window program does. Both measured in the
// same run; the counter "ratio" is kitchen time over bare time.
using namespace bakery;
namespace fs = std::filesystem;

namespace {

class Bare : public Component {
public:
    void Update(float) override { benchmark::ClobberMemory(); }
};

struct Kitchen {
    PreferenceStore store{""};
    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::CreateOffscreen(1280, 768, &error);
    std::unique_ptr<SdlRenderer> bareRenderer = SdlRenderer::CreateOffscreen(1280, 768, &error);
    std::unique_ptr<SdlTextCache> text = renderer ? std::make_unique<SdlTextCache>(*renderer) : nullptr;
    std::unique_ptr<SceneDrawer> drawer;
    // The baseline: the same frame machinery over components that do nothing. Made
    // first, so the kitchen's engine is the current one.
    Engine bareEngine;
    Scene& bare = bareEngine.ResetScene("Bare");
    Engine engine;
    Scene& scene = engine.ResetScene("Main");
    int updating = 0;

    Kitchen() {
        Log::SetEcho(false);
        PreferenceStore::SetCurrent(&store);
        shipped::Load();
        auto pictures = std::make_shared<Archive>();
        if (pictures->OpenFile(BAKERY_BINARY_DIR "/archives/bakery/1/Android/textures.4x"))
            AssetStore::Current().Mount("textures", std::make_shared<ArchiveSource>(pictures));
        else error = "no built textures.4x archive (build the content first)";
        if (renderer && text) {
            drawer = std::make_unique<SceneDrawer>(*renderer, *text, AssetStore::Current());
            engine.AddDrawHook([this] { drawer->DrawFrame(scene); });
        }
        bareEngine.AddDrawHook([this] {
            if (!bareRenderer) return;
            bareRenderer->BeginFrame(Color(0.16f, 0.12f, 0.08f));
            bareRenderer->EndFrame();
        });
        store.SetInt("PlayerNewGame", 1);
        for (int id = 1; id <= 6; ++id) {
            store.SetString(OvenItemKey(id), "artisan_sourdough");
            store.SetInt(OvenTimeKey(id), 5000);
        }
        const Status r = SceneLoader::Load(scene, shipped::Read(shipped::kContent / "scenes/main/Main.json"),
                                           "Main.json", TemplateLibrary::Global());
        if (!r) std::fprintf(stderr, "%s\n", r.Error().c_str());
        for (int id = 1; id <= 6; ++id)
            if (GameObject* c = scene.Find("Main/Kitchen/Ovens/Oven" + std::to_string(id) + "/Container"))
                c->SetActive(true);
        engine.Step(1.0f / 60);
        if (MainStateController* states = MainStateController::SharedInstance()) states->SetState("kitchen");
        engine.RunFor(1);
        scene.Walk(false, [&](GameObject* o) {
            for (const auto& c : o->Components()) updating += c->WantsUpdate();
            return true;
        });
        for (int i = 0; i < updating; ++i) bare.CreateObject("Bare")->AddComponent<Bare>();
        bareEngine.Step(1.0f / 60);
    }
    ~Kitchen() {
        engine.ResetScene("");
        AssetStore::Current().Unmount("textures");
        shipped::Unload();
        PreferenceStore::SetCurrent(nullptr);
    }
};

} // namespace

static void BM_KitchenFrameSixOvensBaking(benchmark::State& state) {
    Kitchen k;
    if (!k.drawer || !k.error.empty()) {
        state.SkipWithError(k.error.empty() ? "no renderer" : k.error.c_str());
        return;
    }
    const uint64_t presents = k.renderer->PresentCount();
    using Clock = std::chrono::steady_clock;
    double kitchen = 0, bare = 0;
    int baking = 0;
    if (GameController* game = GameController::SharedInstance())
        for (const auto& oven : game->ovens) baking += oven && oven->isBaking();
    for (auto _ : state) {
        // Sixty frames each, so the once-a-second oven tick is inside every sample.
        auto t0 = Clock::now();
        for (int i = 0; i < 60; ++i) k.engine.Step(1.0f / 60);
        auto t1 = Clock::now();
        for (int i = 0; i < 60; ++i) k.bareEngine.Step(1.0f / 60);
        auto t2 = Clock::now();
        kitchen += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["components"] = k.updating;
    state.counters["ovensBaking"] = baking;
    state.counters["kitchen_us_per_frame"] = kitchen / double(state.iterations() * 60) * 1e6;
    state.counters["bare_us_per_frame"] = bare / double(state.iterations() * 60) * 1e6;
    state.counters["ratio"] = bare > 0 ? kitchen / bare : 0;
    state.counters["presents_per_frame"] = double(k.renderer->PresentCount() - presents) /
                                           double(std::max<int64_t>(state.iterations() * 60, 1));
    long long redrawn = 0;
    for (const PixelBox& area : k.drawer->LastAreas()) redrawn += area.Area();
    state.counters["last_redrawn_share"] = double(redrawn) / (1280.0 * 768.0);
}
BENCHMARK(BM_KitchenFrameSixOvensBaking)->Unit(benchmark::kMillisecond);
