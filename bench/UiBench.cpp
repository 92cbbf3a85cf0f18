#include <benchmark/benchmark.h>

#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace bakery;

namespace {

constexpr int kObjects = 2000;
constexpr float kFrame = 1.0f / 60;

struct Idle : Component {};

GameObject* Child(GameObject* parent, const char* name, Vec2 size) {
    GameObject* o = parent->CreateChild(name);
    o->rect.sizeDelta = size;
    return o;
}

// A shop screen: a scroll list of rows (background button, icon, name, price,
// buy button) plus a volume slider, 2,000 objects in all.
int BuildShop(Scene& scene) {
    int count = 0;
    GameObject* root = scene.CreateObject("Canvas");
    root->rect.SetInset(0, 0, 0, 0);
    root->AddComponent<Image>();
    GameObject* view = Child(root, "Shop", {600, 400});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = Child(view, "Content", {0, 0});
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->controlChildWidth = true;
    layout->fitHeight = true;
    layout->spacing = 4;
    scroll->content = content;
    GameObject* track = Child(root, "Volume", {200, 20});
    track->AddComponent<Image>();
    track->AddComponent<Slider>()->handleRect = Child(track, "Handle", {10, 20});
    count = 6;
    for (int i = 0; count + 5 <= kObjects; ++i) {
        GameObject* row = Child(content, "Row", {600, 60});
        row->AddComponent<Image>();
        row->AddComponent<Button>();
        Child(row, "Icon", {50, 50})->AddComponent<Image>()->sprite = "item";
        Child(row, "Name", {200, 30})->AddComponent<Label>()->SetText("Croissant");
        Child(row, "Price", {80, 30})->AddComponent<Label>()->SetText("$3");
        GameObject* buy = Child(row, "Buy", {80, 40});
        buy->AddComponent<Image>();
        buy->AddComponent<Button>();
        count += 5;
    }
    while (count < kObjects) {
        Child(root, "Spare", {1, 1});
        ++count;
    }
    return count;
}

} // namespace

// What any 2,000-object scene costs to step: one do-nothing component per object.
static void BM_UiIdleBaselinePlainComponents(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.ResetScene("Baseline");
    GameObject* root = scene.CreateObject("root");
    root->AddComponent<Idle>();
    for (int i = 1; i < kObjects; ++i) root->CreateChild("o")->AddComponent<Idle>();
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_UiIdleBaselinePlainComponents);

// The shop screen with nothing changing: layout clean, list at rest, no pointer.
static void BM_UiIdleShopScreen(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.ResetScene("Shop");
    UIInput input(engine);
    const int objects = BuildShop(scene);
    for (int i = 0; i < 3; ++i) engine.Step(kFrame); // first layout and settling
    for (auto _ : state) {
        engine.Step(kFrame);
        input.Update(kFrame);
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_UiIdleShopScreen);
