#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/system/Log.h"
#include "platform/scene/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeBuilder.h"

// Loading a 2,000-object scene (objects, rects, components, references, bindings,
// Awake/OnEnable) against only parsing the same text with nlohmann-json: the
// baseline is the least any JSON scene could cost.
namespace {

using namespace bakery;

class BenchItem : public Component {
public:
    int count = 0;
    std::string text;
    Color tint;
    Ref<GameObject> target;
    Event<> onClick;
    void Ping() { ++count; }
};

class BenchBadge : public Component {
public:
    std::string text;
};

void RegisterBenchTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Log::SetEcho(false);
    Register<BenchItem>(TypeRegistry::Global(), "BenchItem")
        .Field("count", &BenchItem::count)
        .Field("text", &BenchItem::text)
        .Field("tint", &BenchItem::tint)
        .Field("target", &BenchItem::target)
        .Field("onClick", &BenchItem::onClick)
        .Method("Ping", &BenchItem::Ping);
    Register<BenchBadge>(TypeRegistry::Global(), "BenchBadge").Field("text", &BenchBadge::text);
    // Ten objects per row, as a list row in the shop would be.
    std::string row = R"({"name": "Row", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 40]},
        "components": [{"type": "BenchItem", "count": 1, "target": "Cell0",
                        "onClick": [{"target": ".", "component": "BenchItem", "method": "Ping"}]}],
        "children": [)";
    for (int c = 0; c < 9; ++c) {
        if (c) row += ",";
        row += R"({"name": "Cell)" + std::to_string(c) +
               R"(", "rect": {"inset": [2, 2, 2, 2]}, "components": [{"type": "BenchBadge", "text": "cell"}]})";
    }
    row += "]}";
    if (!TemplateLibrary::Global().Add("BenchRow", row, "BenchRow.json")) std::abort();
}

// 200 rows of 10 objects under one list, written out in full.
std::string PlainScene() {
    std::string s = R"({"objects": [{"name": "List", "children": [)";
    for (int r = 0; r < 200; ++r) {
        const std::string row = "R" + std::to_string(r);
        if (r) s += ",";
        s += R"({"name": ")" + row +
             R"(", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 40], "anchoredPosition": [0, )" +
             std::to_string(-40 * r) + R"(]}, "components": [{"type": "BenchItem", "count": 1, "text": "row", )" +
             R"("tint": "#ffcc88", "target": "List/)" + row + R"(/Cell0", "onClick": [{"target": "List/)" + row +
             R"(", "component": "BenchItem", "method": "Ping"}]}], "children": [)";
        for (int c = 0; c < 9; ++c) {
            if (c) s += ",";
            s += R"({"name": "Cell)" + std::to_string(c) +
                 R"(", "rect": {"inset": [2, 2, 2, 2]}, "components": [{"type": "BenchBadge", "text": "cell"}]})";
        }
        s += "]}";
    }
    return s + "]}]}";
}

// The same 2,000 objects as 200 instances of a ten-object template, each with an
// override.
std::string InstanceScene() {
    std::string s = R"({"objects": [{"name": "List", "children": [)";
    for (int r = 0; r < 200; ++r) {
        if (r) s += ",";
        s += R"({"template": "BenchRow", "name": "R)" + std::to_string(r) +
             R"(", "rect": {"anchoredPosition": [0, )" + std::to_string(-40 * r) +
             R"(]}, "overrides": {"Cell0": {"components": {"BenchBadge": {"text": "first"}}}}})";
    }
    return s + "]}]}";
}

void BM_SceneJsonParseOnly(benchmark::State& state) {
    const std::string text = state.range(0) ? InstanceScene() : PlainScene();
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_SceneJsonParseOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
    RegisterBenchTypes();
    const std::string text = state.range(0) ? InstanceScene() : PlainScene();
    const std::string file = "Bench.json";
    for (auto _ : state) {
        Scene scene("Bench");
        const Status r = SceneLoader::Load(scene, text, file);
        if (!r) state.SkipWithError(r.Error().c_str());
        benchmark::DoNotOptimize(scene.Roots().data());
        // The scene is torn down inside the loop, as the baseline's document is.
    }
}
BENCHMARK(BM_SceneLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
