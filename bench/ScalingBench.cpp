#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "PairedTimer.h"
#include "TickingComponents.h"
#include "app/Game.h"
#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlTextCache.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/content/AssetStore.h"
#include "platform/render/SceneDrawer.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Paths.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIInput.h"

// What an idle frame costs as a scene grows from 128 to 128k objects, per object:
// a quarter each idle components, pictures with labels, buttons and resting
// animators, stepped and drawn (written down, found unchanged, not rasterised;
// the two parts are shown apart).
// The cost must grow linearly. Then the real main scene's idle frame against
// the bare update loop over its ticking components.
namespace {

using namespace bakery;

constexpr float kFrame = 1.0f / 60;

const char* kController = R"({
  "states": [{"name": "Show", "clip": "Pop"}, {"name": "Idle"}],
  "defaultState": "Show",
  "transitions": [{"from": "Show", "to": "Idle", "exitTime": 1}],
  "clips": {"Pop": {"length": 0.2, "tracks": [
    {"property": "scale", "keyframes": [{"time": 0, "value": 0.9}, {"time": 0.2, "value": 1}]}]}}
})";

// Counts frames, touches nothing: the kind of component most objects carry.
class Idle : public Component {
public:
    void Update(float) override { ++frames_; }

private:
    long frames_ = 0;
};

// A screen's drawing, offscreen: the same drawer and text cache the window uses.
struct Drawing {
    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::CreateOffscreen(1, &error);
    std::unique_ptr<SdlTextCache> text = renderer ? std::make_unique<SdlTextCache>(*renderer) : nullptr;
    std::unique_ptr<SceneDrawer> drawer = renderer
                                              ? std::make_unique<SceneDrawer>(*renderer, *text, AssetStore::Current())
                                              : nullptr;
};

void Build(Scene& scene, int objects) {
    GameObject* root = scene.CreateObject("Canvas");
    root->rect.SetInset(0, 0, 0, 0);
    GameObject* group = nullptr;
    for (int i = 0; i < objects; ++i) {
        // Groups of 64, as lists and panels hold their items.
        if (i % 64 == 0) {
            group = root->CreateChild("Group");
            group->rect.SetInset(0, 0, 0, 0);
        }
        GameObject* o = group->CreateChild("Item");
        o->rect.SetAnchorMin({0, 0});
        o->rect.SetAnchorMax({0, 0});
        o->rect.SetPivot({0, 0});
        o->rect.SetAnchoredPosition({float((i * 37) % 760), float((i * 53) % 440)});
        o->rect.SetSizeDelta({24, 24});
        switch (i % 4) {
        case 0: o->AddComponent<Idle>(); break;
        case 1:
            o->AddComponent<Image>()->SetColor(Color(0.8f, 0.6f, 0.4f, 0.9f));
            o->AddComponent<Label>()->SetText("7");
            break;
        case 2:
            o->AddComponent<Image>();
            o->AddComponent<Button>();
            break;
        default: o->AddComponent<Animator>()->controller = "scaling"; break;
        }
    }
}

void BM_IdleFrameAsTheSceneGrows(benchmark::State& state) {
    Log::SetEcho(false);
    AnimationLibrary::Global().Clear();
    if (const std::string error = AnimationLibrary::Global().AddFromJson("scaling.json", kController); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int objects = static_cast<int>(state.range(0));
    {
        Drawing drawing;
        if (!drawing.renderer) {
            state.SkipWithError(drawing.error.c_str());
            return;
        }
        Engine engine;
        Scene& scene = engine.ResetScene("Scaling");
        UIInput input(engine);
        Build(scene, objects);
        engine.RunFor(1); // laid out, the pops played out
        drawing.drawer->DrawFrame(scene);
        const uint64_t presents = drawing.renderer->PresentCount();
        double stepSeconds = 0, drawSeconds = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine.Step(kFrame);
            input.Update(kFrame);
            const auto stepped = std::chrono::steady_clock::now();
            drawing.drawer->DrawFrame(scene);
            const auto drawn = std::chrono::steady_clock::now();
            stepSeconds += std::chrono::duration<double>(stepped - start).count();
            drawSeconds += std::chrono::duration<double>(drawn - stepped).count();
        }
        const double perObject = 1e9 / double(state.iterations()) / double(objects);
        state.SetComplexityN(objects);
        state.counters["objects"] = objects;
        state.counters["ns_per_object"] = (stepSeconds + drawSeconds) * perObject;
        state.counters["step_ns_per_object"] = stepSeconds * perObject;
        state.counters["draw_ns_per_object"] = drawSeconds * perObject;
        state.counters["presents"] = double(drawing.renderer->PresentCount() - presents);
    }
    AnimationLibrary::Global().Clear();
}
BENCHMARK(BM_IdleFrameAsTheSceneGrows)
    ->RangeMultiplier(8)
    ->Range(128, 128 << 10)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// The game's main scene, reached headless through the splash and the archives
// beside the program, idle: its frame (network poll, engine step, and with 1 the
// drawing, which finds the screen unchanged) against calling Update on the
// active components that tick and nothing else: the least any frame of this
// scene does. The loop over every active component, ticking or not, is shown too.
void BM_MainSceneFrameAgainstBareUpdates(benchmark::State& state) {
    Log::SetEcho(false);
    const std::string dir = "/tmp/bakery-scaling-bench-" + std::to_string(getpid());
    {
        Options options;
        options.headless = true;
        options.dataDir = dir;
        Game game(options);
        std::string error;
        if (!game.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Drawing drawing;
        if (!drawing.renderer) {
            state.SkipWithError(drawing.error.c_str());
            return;
        }
        Engine& engine = game.GetEngine();
        const bool draw = state.range(0) != 0;
        engine.AddDrawHook([&] {
            if (draw || engine.ActiveScene()->Name() != "Main") drawing.drawer->DrawFrame(*engine.ActiveScene());
        });
        game.Start();
        for (int i = 0; i < 60 * 60 && engine.ActiveScene()->Name() != "Main"; ++i) game.Frame(Game::kHeadlessStep);
        if (engine.ActiveScene()->Name() != "Main") {
            state.SkipWithError("the main scene never came (build the content first)");
            return;
        }
        for (int i = 0; i < 120; ++i) game.Frame(Game::kHeadlessStep);
        const std::vector<Component*> all = AllComponents(*engine.ActiveScene());
        const std::vector<Component*> ticking = TickingComponents(*engine.ActiveScene());
        PairedTimer timer;
        double everyComponent = 0;
        const uint64_t fullBefore = drawing.drawer->Inputs().FullChecks();
        for (auto _ : state) {
            timer.Game([&] { game.Frame(Game::kHeadlessStep); });
            timer.Baseline([&] {
                for (Component* c : ticking) c->Update(Game::kHeadlessStep);
            });
            const auto start = std::chrono::steady_clock::now();
            for (Component* c : all) c->Update(Game::kHeadlessStep);
            everyComponent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        timer.Report(state);
        if (draw) {
            // How many frames needed the full comparison: a change somewhere
            // the frame never reads costs one.
            state.counters["full_checks"] = double(drawing.drawer->Inputs().FullChecks() - fullBefore);
            // The unchanged-screen check alone, warm, as figures to follow: the
            // quick one idle frames make, and the full comparison behind it.
            constexpr int kChecks = 100000;
            const DrawInputs& inputs = drawing.drawer->Inputs();
            const Scene& scene = *engine.ActiveScene();
            const auto timed = [&](auto check) {
                int unchanged = 0;
                const auto start = std::chrono::steady_clock::now();
                for (int i = 0; i < kChecks; ++i) unchanged += check();
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (unchanged != kChecks) state.SkipWithError("the idle main scene read as changed");
                return seconds * 1e9 / kChecks;
            };
            state.counters["check_ns"] = timed([&] { return inputs.Unchanged(scene); });
            state.counters["full_check_ns"] = timed([&] { return inputs.Matches(scene); });
        }
        state.counters["components"] = double(all.size());
        state.counters["ticking"] = double(ticking.size());
        state.counters["every_component_ms"] = everyComponent / double(std::max<int64_t>(state.iterations(), 1)) * 1e3;
        state.counters["drawn"] = drawing.drawer->DrawnLastFrame();
        state.counters["framesDrawn"] = double(drawing.drawer->FramesDrawn());
        state.counters["framesUnrecorded"] = double(drawing.drawer->FramesUnrecorded());
        state.counters["inputsWatched"] = double(drawing.drawer->Inputs().Size());
        state.counters["objectsWatched"] = double(drawing.drawer->Inputs().ObjectCount());
    }
    Paths::SetDataDirOverride("");
    std::filesystem::remove_all(dir);
}
// 0: the frame's updates alone; 1: with the check that the screen is unchanged.
BENCHMARK(BM_MainSceneFrameAgainstBareUpdates)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
