/*
 * Builds one complete saved game in a preference store, once per process, and times the game
 * controller loading it and the catalog pricing from it. The store, the scene and the catalog are
 * shared by the benchmarks below, so whatever one leaves in them the next one sees. While the save
 * is written, the key of each entry is noted, which lets the store baseline read the same entries
 * with no key building. For pricing, recipe costs are reduced to cents before timing starts, and
 * only the stars and the price offset are read again on each pass.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PairedTimer.h"
#include "catalog/BakedItem.h"
#include "catalog/Catalog.h"
#include "catalog/IngredientItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "platform/content/AssetStore.h"
#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"

// Loading a full save through the session against reading the same number of entries
// straight from the store; and pricing every product against costing it.
using namespace bakery;

namespace {

constexpr int kStacks = 100;

// The shipped catalog in a main scene with a saved game of every recipe at three stars
// and 100 stacks over the three inventories.
struct FullSave {
    // Declared before the engine, so it is destroyed after it: the store outlives the scene's
    // objects. The scene reference below likewise needs the engine to be built first.
    PreferenceStore store{""};
    Engine engine;
    Scene& scene = engine.ResetScene("Bench");
    Catalog* catalog = nullptr;
    GameController* controller = nullptr;
    std::vector<std::string> intKeys;
    std::vector<std::string> textKeys;

    FullSave() {
        Log::SetEcho(false);
        // Made current before the scene's objects exist, so what they read through the current
        // store comes from this one.
        PreferenceStore::SetCurrent(&store);
        // Two parents up from this source file is the root of the tree, so the content folder must
        // still be there at run time.
        const auto data = std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "data";
        AssetStore::Current().MountFolder("data", data.string());
        // The tags and the three inventory links are set before the batch ends; the catalog's
        // lists are read only after it.
        scene.BeginBatch();
        GameObject* root = scene.CreateObject("Main");
        catalog = root->AddComponent<Catalog>();
        controller = root->CreateChild("GameController")->AddComponent<GameController>();
        GameObject* inv = root->CreateChild("Inventory");
        auto* inventory = inv->AddComponent<Inventory>();
        InventorySystem* systems[3];
        const char* names[] = {"Bakery", "Pantry", "Snacks"};
        for (int i = 0; i < 3; ++i) {
            systems[i] = inv->CreateChild(names[i])->AddComponent<InventorySystem>();
            // The same name starts the stack keys written below, so tag and keys have to change
            // together.
            systems[i]->dataPrefixTag = names[i];
        }
        inventory->_bakery = systems[0];
        inventory->_pantry = systems[1];
        inventory->_snacks = systems[2];
        scene.EndBatch();

        store.SetInt("PlayerNewGame", 1);
        intKeys.push_back("PlayerNewGame");
        for (const char* k : {"PlayerMoneyDollars", "PlayerMoneyCents", "PlayerTipJarDollars", "PlayerTipJarCents",
                              "PlayerLevel", "PlayerExperience", "PlayerNumberOfAdsWatched"}) {
            store.SetInt(k, 7);
            intKeys.push_back(k);
        }
        for (const auto& b : catalog->_bakedItems) {
            store.SetInt(b->RecipeLevelKey(), 3);
            intKeys.push_back(b->RecipeLevelKey()); // read once, by the unlocked count
        }
        // Stacks go round the three inventories with slots counted from 1. For i = 4, which is 1
        // and slot is 2, giving keys such as "Pantry2ItemHash". With 100 stacks the first
        // inventory gets 34 and the others 33, and no two stacks share a key.
        for (int i = 0; i < kStacks; ++i) {
            const int which = i % 3;
            const int slot = i / 3 + 1;
            const size_t n = size_t(i);
            const Item* item = nullptr;
            // The remainder wraps round a list shorter than the stack count, so items may repeat;
            // each list must hold at least one item.
            if (which == 0) item = catalog->_bakedItems[n % catalog->_bakedItems.size()].get();
            else if (which == 1) item = catalog->_ingredientItems[n % catalog->_ingredientItems.size()].get();
            else item = catalog->_snackItems[n % catalog->_snackItems.size()].get();
            const std::string prefix = std::string(names[which]) + std::to_string(slot);
            store.SetString(prefix + "ItemHash", item->hashName);
            store.SetInt(prefix + "Quantity", 5);
            store.SetInt(prefix + "Slot", slot);
            textKeys.push_back(prefix + "ItemHash");
            intKeys.push_back(prefix + "Quantity");
            intKeys.push_back(prefix + "Slot");
        }
        store.Flush();
    }
    // The body runs before the members are destroyed, so the current-store pointer is dropped
    // while the store still exists.
    ~FullSave() {
        AssetStore::Current().Unmount("data");
        PreferenceStore::SetCurrent(nullptr);
    }
};

// Built on the first call. The benchmarks call it ahead of their loops, which keeps the set-up out
// of the measured time.
FullSave& Save() {
    static FullSave save;
    return save;
}

} // namespace

static void BM_LoadDataFullSave(benchmark::State& state) {
    FullSave& s = Save();
    for (auto _ : state) {
        s.controller->LoadData();
        // Inside the loop, so clearing counts towards the time; it stops messages piling up over
        // the iterations.
        Log::Clear();
    }
    benchmark::DoNotOptimize(s.controller->playerMoney.dollars);
}
BENCHMARK(BM_LoadDataFullSave);

// Baseline: the same entries read by ready-made key.
static void BM_ReadSameEntriesFromStore(benchmark::State& state) {
    FullSave& s = Save();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const auto& k : s.intKeys) sum += s.store.GetInt(k, 0);
        for (const auto& k : s.textKeys) sum += int64_t(s.store.GetString(k, "").size());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadSameEntriesFromStore);

// A product's price as plain data gives it: the cost of each part of its recipe
// in cents, worked out once, its saved stars and price offset read by keys made
// once, the markup for the stars and the offset kept within its bounds.
struct PlainPrice {
    // These two stay first and in this order: the price benchmark fills them by position.
    std::string starsKey, offsetKey;
    int64_t mainCents = 0, star2Cents = 0, star3Cents = 0;
    // Indexed by star count; entry 0 is never read, since no stars means no authored price.
    int64_t authoredCents[4] = {0, 0, 0, 0};

    int64_t Cents(const PreferenceStore& store) const {
        static constexpr float kMarkup[4] = {0, GameController::MARKUP_1STAR, GameController::MARKUP_2STAR,
                                             GameController::MARKUP_3STAR};
        const int stars = std::clamp(store.GetInt(starsKey, 0), 0, 3);
        // Costs add up with the stars: parts of 100, 30 and 20 cents cost 130 at two stars and 150
        // at three.
        const int64_t cost = mainCents + (stars >= 2 ? star2Cents : 0) + (stars >= 3 ? star3Cents : 0);
        const int64_t price = cost + int64_t(float(cost) * kMarkup[stars]);
        const int64_t upper = cost + int64_t(float(cost) * (kMarkup[stars] + GameController::MAX_PRICE_ADJUSTMENT));
        // The lower bound uses the one-star markup whatever the stars, while the upper one follows
        // them.
        const int64_t lower = cost + int64_t(float(cost) *
                                             (GameController::MARKUP_1STAR - GameController::NEG_MAX_PRICE_ADJUSTMENT));
        const int64_t authored = stars > 0 ? authoredCents[stars] - price : 0;
        // The authored price counts only when no offset is saved. With a price of 300 and 350
        // authored, the default is 0.5, which becomes 50 cents again here.
        const int64_t offset = int64_t(store.GetFloat(offsetKey, float(authored) / 100) * 100);
        // The lower bound can pass the upper one, for instance at no stars, where the markup is 0;
        // the max keeps the clamp's range valid and lets the lower bound win.
        return std::clamp(price + offset, lower, std::max(lower, upper));
    }
};

// Each step is cut to whole cents before adding: two steps of 3 at a rate of 0.125 give 37 + 37 =
// 74, not 75. A step whose ingredient the catalog lacks adds nothing.
int64_t StepsCents(const Catalog& catalog, const Recipe& recipe) {
    int64_t cents = 0;
    for (const RecipeStep& step : recipe.recipeSteps)
        if (const IngredientItem* i = catalog.FindFromHash<IngredientItem>(step.ingredientHashName))
            cents += int64_t(i->regularRate * 100 * float(step.quantity));
    return cents;
}

// Every product's price with markup against the same prices from plain data.
static void BM_PriceWithMarkupAgainstPlainData(benchmark::State& state) {
    FullSave& s = Save();
    std::vector<PlainPrice> plain;
    for (const auto& b : s.catalog->_bakedItems) {
        PlainPrice p{b->RecipeLevelKey(), b->PriceOffsetKey()};
        p.mainCents = StepsCents(*s.catalog, b->MainRecipe);
        p.star2Cents = StepsCents(*s.catalog, b->Star2_RecipeExtras);
        p.star3Cents = StepsCents(*s.catalog, b->Star3_RecipeExtras);
        p.authoredCents[1] = b->sellPrice1Star.TotalCents();
        p.authoredCents[2] = b->sellPrice2Star.TotalCents();
        p.authoredCents[3] = b->sellPrice3Star.TotalCents();
        plain.push_back(std::move(p));
    }
    PairedTimer timer;
    for (auto _ : state) {
        timer.Game([&] {
            for (const auto& b : s.catalog->_bakedItems) benchmark::DoNotOptimize(b->getPriceWithMarkup(false).cents);
        });
        timer.Baseline([&] {
            for (const PlainPrice& p : plain) benchmark::DoNotOptimize(p.Cents(s.store));
        });
    }
    timer.Report(state);
    state.counters["products"] = double(plain.size());
}
BENCHMARK(BM_PriceWithMarkupAgainstPlainData);

// Baseline: the cost the price is built on.
static void BM_IngredientCostEveryProduct(benchmark::State& state) {
    FullSave& s = Save();
    // One iteration covers the whole list, so the time is for all products together, not for one.
    for (auto _ : state)
        for (const auto& b : s.catalog->_bakedItems) benchmark::DoNotOptimize(b->getIngredientCost().cents);
}
BENCHMARK(BM_IngredientCostEveryProduct);
