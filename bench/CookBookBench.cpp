#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "PairedTimer.h"
#include "ShippedContent.h"
#include "catalog/BakedItem.h"
#include "catalog/Catalog.h"
#include "core/GameController.h"
#include "core/MainStateController.h"
#include "kitchen/POPUP_CookBook.h"
#include "kitchen/RecipeList.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "platform/ui/ScrollRect.h"

// One rebuild of the shipped cookbook with every recipe of the catalog unlocked: the
// recipe list (a row per recipe, filled from the catalog and the bakery stock) and the
// selected recipe's ingredient rows (each counting the pantry), old rows destroyed.
// The baseline stamps out the same number of the same row templates, unfilled, and
// destroys them again, in the same scene. "ratio" is rebuild time over baseline time.
using namespace bakery;

namespace {

struct OpenCookBook {
    PreferenceStore store{""};
    Engine engine;
    Scene& scene = engine.ResetScene("Main");
    POPUP_CookBook* book = nullptr;
    RecipeList* list = nullptr;
    GameObject* baseline = nullptr;
    size_t recipeRows = 0, ingredientRows = 0;

    OpenCookBook() {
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
        GameObject* popup = scene.Find("Main/CookBook");
        if (!popup) return;
        popup->SetActive(true);
        engine.RunFor(0.5);
        book = popup->GetComponent<POPUP_CookBook>();
        list = popup->Find("Panel/Recipes")->GetComponent<RecipeList>();
        recipeRows = list->scrollRect.Get()->content.Get()->ChildCount();
        ingredientRows = book->ingredientsScrollRect.Get()->content.Get()->ChildCount();
        baseline = scene.CreateObject("Baseline", popup);
    }
    ~OpenCookBook() {
        engine.ResetScene("");
        shipped::Unload();
        PreferenceStore::SetCurrent(nullptr);
    }

    void Rebuild() {
        list->UpdateUI();
        book->UpdateUI();
        scene.DestroyPending();
    }
    void StampRows() {
        const TemplateLibrary& templates = TemplateLibrary::Global();
        for (size_t i = 0; i < recipeRows; ++i) (void)templates.Instantiate("RecipeRow", *baseline);
        for (size_t i = 0; i < ingredientRows; ++i) (void)templates.Instantiate("IngredientRow", *baseline);
        for (const auto& row : baseline->Children()) row->Destroy();
        scene.DestroyPending();
    }
};

} // namespace

static void BM_CookBookRebuild(benchmark::State& state) {
    OpenCookBook c;
    if (!c.book || !c.list || c.recipeRows == 0) {
        state.SkipWithError("the main scene has no cookbook with recipes");
        return;
    }
    PairedTimer timer;
    for (auto _ : state) {
        timer.Game([&] { c.Rebuild(); });
        timer.Baseline([&] { c.StampRows(); });
    }
    state.counters["recipeRows"] = double(c.recipeRows);
    state.counters["ingredientRows"] = double(c.ingredientRows);
    timer.Report(state);
}
BENCHMARK(BM_CookBookRebuild)->Unit(benchmark::kMillisecond);
