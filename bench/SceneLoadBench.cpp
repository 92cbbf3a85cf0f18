#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "PairedTimer.h"
#include "platform/system/Log.h"
#include "platform/scene/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeBuilder.h"

// Loading a 2,000-object scene (objects, rects, components, references, bindings,
// Awake/OnEnable) against parsing, with nlohmann-json, the same text and making
// the same objects by hand: the least a JSON scene of those objects could cost.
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

// Ten objects per row, as a list row in the shop would be.
std::string RowTemplate() {
    std::string row = R"({"name": "Row", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 40]},
        "components": [{"type": "BenchItem", "count": 1, "target": "Cell0",
                        "onClick": [{"target": ".", "component": "BenchItem", "method": "Ping"}]}],
        "children": [)";
    for (int c = 0; c < 9; ++c) {
        if (c) row += ",";
        row += R"({"name": "Cell)" + std::to_string(c) +
               R"(", "rect": {"inset": [2, 2, 2, 2]}, "components": [{"type": "BenchBadge", "text": "cell"}]})";
    }
    return row + "]}";
}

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
    if (!TemplateLibrary::Global().Add("BenchRow", RowTemplate(), "BenchRow.json")) std::abort();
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
        s += R"({"template": "BenchRow", "name": "R)" + std::to_string(r) + R"(", "rect": {"anchoredPosition": [0, )" +
             std::to_string(-40 * r) +
             R"(]}, "overrides": {"Cell0": {"components": {"BenchBadge": {"text": "first"}}}}})";
    }
    return s + "]}]}";
}

// What InstanceScene says once its templates are expanded: each row the
// template's text with the instance's name, position and override applied.
std::string ExpandedInstanceScene() {
    const nlohmann::json row = nlohmann::json::parse(RowTemplate());
    nlohmann::json list = {{"name", "List"}, {"children", nlohmann::json::array()}};
    for (int r = 0; r < 200; ++r) {
        nlohmann::json instance = row;
        instance["name"] = "R" + std::to_string(r);
        instance["rect"]["anchoredPosition"] = {0, -40 * r};
        instance["children"][0]["components"][0]["text"] = "first";
        list["children"].push_back(std::move(instance));
    }
    return nlohmann::json{{"objects", {list}}}.dump();
}

// The same 2,000 objects made the simplest way: straight in code, with the
// fields, rects, reference and click binding the files give them.
void BuildByHand(Scene& scene) {
    GameObject* list = scene.CreateObject("List");
    for (int r = 0; r < 200; ++r) {
        GameObject* row = scene.CreateObject("R" + std::to_string(r), list);
        row->rect.SetAnchorMin({0, 1});
        row->rect.SetAnchorMax({1, 1});
        row->rect.SetSizeDelta({0, 40});
        row->rect.SetAnchoredPosition({0, float(-40 * r)});
        auto* item = row->AddComponent<BenchItem>();
        item->count = 1;
        GameObject* first = nullptr;
        for (int c = 0; c < 9; ++c) {
            GameObject* cell = scene.CreateObject("Cell" + std::to_string(c), row);
            cell->rect.SetInset(2, 2, 2, 2);
            cell->AddComponent<BenchBadge>()->text = c == 0 ? "first" : "cell";
            if (!first) first = cell;
        }
        item->target = first;
        item->onClick.AddUnowned([item] { item->Ping(); });
    }
}

// Loading the scene's text (0: written out in full, 1: as template instances)
// against parsing that same text and making its objects by hand. (Against
// parsing the full text alone, the template scene read 0.6: it compared with
// text the game never parses.)
void BM_SceneLoadAgainstParsingAndBuildingByHand(benchmark::State& state) {
    RegisterBenchTypes();
    const std::string text = state.range(0) ? InstanceScene() : PlainScene();
    const std::string expanded = state.range(0) ? ExpandedInstanceScene() : text;
    const std::string file = "Bench.json";
    PairedTimer timer;
    size_t objects = 0;
    for (auto _ : state) {
        timer.Game([&] {
            // The scene is torn down inside, as the baseline's document is.
            Scene scene("Bench");
            const Status r = SceneLoader::Load(scene, text, file);
            if (!r) state.SkipWithError(r.Error().c_str());
            objects = scene.Roots().empty() ? 0 : scene.Roots()[0]->ChildCount();
        });
        timer.Baseline([&] {
            auto j = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(j);
            Scene scene("Bench");
            BuildByHand(scene);
        });
    }
    timer.Report(state);
    state.counters["rows"] = double(objects);
    state.counters["textBytes"] = double(text.size());
    state.counters["expandedBytes"] = double(expanded.size());
}
BENCHMARK(BM_SceneLoadAgainstParsingAndBuildingByHand)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
