/*
 * The benchmark registers a button controller, builds a shop screen in code and runs it for a
 * second until it rests. It then collects the components that still want updates. Each iteration
 * times a full engine step plus the input update, then direct Update calls on the collected
 * components. The difference is what the engine, layout and input add to a screen on which nothing
 * happens.
 */
#include <benchmark/benchmark.h>

#include "PairedTimer.h"
#include "TickingComponents.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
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

// A buy button's controller: a short pop when shown, then resting in Idle until
// a press, as the shop's buttons do.
const char* kButtonController = R"({
  "parameters": [{"name": "Press", "type": "trigger"}],
  "states": [{"name": "Show", "clip": "Pop"}, {"name": "Idle"}, {"name": "Pressed", "clip": "Pop"}],
  "defaultState": "Show",
  "transitions": [{"from": "Show", "to": "Idle", "exitTime": 1},
                  {"from": "Idle", "to": "Pressed", "conditions": [{"trigger": "Press"}]},
                  {"from": "Pressed", "to": "Idle", "exitTime": 1}],
  "clips": {"Pop": {"length": 0.2, "tracks": [
    {"property": "scale", "keyframes": [{"time": 0, "value": 0.9}, {"time": 0.2, "value": 1}]}]}}
})";

// Looks at inactive objects too, unlike TickingComponents, and counts at most one animator per
// object.
int CountAnimators(const GameObject& o) {
    int n = o.GetComponent<Animator>() ? 1 : 0;
    for (const auto& child : o.Children()) n += CountAnimators(*child);
    return n;
}

// Returns the new object so that callers can add a component in the same expression.
GameObject* Child(GameObject* parent, const char* name, Vec2 size) {
    GameObject* o = parent->CreateChild(name);
    o->rect.SetSizeDelta(size);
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
    // Both anchors lie on the parent's y = 1 edge and span its full width, and the pivot sits on
    // that edge too. The zero size therefore means full width, and the height that fitHeight sets
    // grows from that edge.
    content->rect.SetAnchorMin({0, 1});
    content->rect.SetAnchorMax({1, 1});
    content->rect.SetPivot({0.5f, 1});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->controlChildWidth = true;
    layout->fitHeight = true;
    layout->spacing = 4;
    scroll->content = content;
    GameObject* track = Child(root, "Volume", {200, 20});
    track->AddComponent<Image>();
    track->AddComponent<Slider>()->handleRect = Child(track, "Handle", {10, 20});
    count = 6;
    // A row is five objects, itself and four children, and is added whole or not at all. The loop
    // ends after 398 rows, which also makes 398 animators, one on each buy button.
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
        buy->AddComponent<Animator>()->controller = "shopButton";
        count += 5;
    }
    // Bare objects without components fill the gap that is too small for another row.
    while (count < kObjects) {
        Child(root, "Spare", {1, 1});
        ++count;
    }
    return count;
}

} // namespace

// The shop screen with nothing changing (layout clean, list at rest, the buy
// buttons' animators resting in Idle, no pointer), against the bare update walk
// over the very same objects' ticking components.
static void BM_UiIdleShopScreenAgainstBareWalk(benchmark::State& state) {
    Log::SetEcho(false);
    AnimationLibrary::Global().Clear();
    // An empty string means the controller was accepted; any text is the error, and the benchmark
    // is skipped before anything is built.
    if (const std::string error = AnimationLibrary::Global().AddFromJson("shopButton.json", kButtonController);
        !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int animators = 0;
    {
        // The inner block destroys the input, scene and engine before the animation library is
        // cleared at the end, so no animator outlives the controller it names.
        Engine engine;
        Scene& scene = engine.ResetScene("Shop");
        UIInput input(engine);
        const int objects = BuildShop(scene);
        // One second is well past the 0.2 s Pop clip, so the Show state has reached its exit time
        // and moved on to Idle.
        engine.RunFor(1); // first layout, the buttons' pops played out
        for (const auto& root : scene.Roots()) animators += CountAnimators(*root);
        // Collected only after the screen has settled, because WantsUpdate is asked once, here.
        // The list holds plain pointers, so no component may be removed while the loop runs.
        const std::vector<Component*> ticking = TickingComponents(scene);
        PairedTimer timer;
        for (auto _ : state) {
            timer.Game([&] {
                engine.Step(kFrame);
                // UIInput is driven by hand beside the engine, so its cost has to be added to the
                // game side explicitly.
                input.Update(kFrame);
            });
            timer.Baseline([&] {
                // These are the live components, not copies, so they are given a further kFrame in
                // every iteration. That suits a resting screen; with an animation under way it
                // would run ahead.
                for (Component* c : ticking) c->Update(kFrame);
            });
        }
        timer.Report(state);
        state.counters["objects"] = objects;
        state.counters["animators"] = animators;
        state.counters["ticking"] = double(ticking.size());
    }
    AnimationLibrary::Global().Clear();
}
BENCHMARK(BM_UiIdleShopScreenAgainstBareWalk);
