#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "PairedTimer.h"
#include "ShippedContent.h"
#include "bakery/Customer.h"
#include "bakery/Slot.h"
#include "bakery/SlotManager.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "catalog/Upgrade.h"
#include "core/GameController.h"
#include "core/PendingGrants.h"
#include "core/SessionKeys.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"

// A customer arriving (name, order, tip) at a bakery with 40 stacks on the shipped
// shelves, against building the list of what those shelves show, the first thing an
// arrival has to know; "ratio" is arrival time over list time.
using namespace bakery;

namespace {

constexpr int kStacks = 40;

struct Counter {
    PreferenceStore store{""};
    Engine engine;
    Scene& scene = engine.ResetScene("Main");
    SlotManager* shelves = nullptr;
    Customer* customer = nullptr;
    int shown = 0;

    Counter() {
        Log::SetEcho(false);
        PreferenceStore::SetCurrent(&store);
        shipped::Load();
        scene.BeginBatch();
        GameObject* session = shipped::MakeSession(scene);
        auto* inventories = session->GetComponent<Inventory>();
        auto* game = session->AddComponent<GameController>();
        scene.EndBatch();
        const Catalog* catalog = Catalog::SharedInstance();
        for (const auto& [hash, upgrade] : catalog->Upgrades) upgrade->Unlock(true);
        Result<GameObject*> placed = TemplateLibrary::Global().Instantiate("Shelves", scene);
        if (placed) shelves = (*placed)->GetComponent<SlotManager>();
        game->bakerySlotManager = shelves;
        engine.Step(1.0f / 60); // the session loads
        int added = 0;
        for (const auto& item : catalog->_bakedItems)
            if (added < kStacks && inventories->_bakery->Add(item.get(), item->stackLimit, true)) ++added;
        engine.RunFor(1);
        for (Slot* slot : scene.FindAll<Slot>()) shown += slot->DisplayedObject() != nullptr;
        if (shown != kStacks) std::fprintf(stderr, "%d shelf objects on show, not %d\n", shown, kStacks);
        GameObject* place = scene.CreateObject("Customer");
        place->SetActive(false);
        customer = place->AddComponent<Customer>();
    }
    ~Counter() {
        engine.ResetScene("");
        shipped::Unload();
        PreferenceStore::SetCurrent(nullptr);
    }

    size_t ShelfList() const {
        std::vector<const InventoryItem*> list;
        for (const auto& stack : Inventory::Bakery()->inventory)
            if (shelves->isAvailableOnShelf(stack.get())) list.push_back(stack.get());
        benchmark::DoNotOptimize(list.data());
        return list.size();
    }
};

} // namespace

static void BM_CustomerGenerateFortyStacksOnShow(benchmark::State& state) {
    Counter c;
    PairedTimer timer;
    size_t lines = 0;
    for (auto _ : state) {
        timer.Game([&] {
            c.customer->orderActive = false;
            c.customer->Generate();
            lines += c.customer->order.size();
        });
        timer.Baseline([&] { benchmark::DoNotOptimize(c.ShelfList()); });
    }
    timer.Report(state);
    state.counters["shelfObjects"] = c.shown;
    state.counters["linesPerOrder"] = state.iterations() ? double(lines) / double(state.iterations()) : 0;
}
BENCHMARK(BM_CustomerGenerateFortyStacksOnShow)->Unit(benchmark::kMicrosecond);

// A sale's payment as it is saved now: written as a pending grant with the sale and
// struck off when it lands, with three other payments still on their way (a busy
// counter), against the two plain saved integers the cash itself takes; "ratio" is
// grant over cash.
static void BM_PendingGrantOfASaleAgainstTheCashWrite(benchmark::State& state) {
    PreferenceStore store("");
    PreferenceStore::SetCurrent(&store);
    PendingGrants grants;
    for (int i = 0; i < 3; ++i) grants.Add(PendingGrants::Kind::Money, 1250 + i);
    PairedTimer timer;
    int32_t cents = 0;
    for (auto _ : state) {
        timer.Game([&] { grants.Land(grants.Add(PendingGrants::Kind::Money, 250)); });
        timer.Baseline([&] {
            store.SetInt(SessionKeys::MoneyDollars.key, 500 + (++cents % 7));
            store.SetInt(SessionKeys::MoneyCents.key, cents % 100);
        });
    }
    timer.Report(state);
    PreferenceStore::SetCurrent(nullptr);
}
BENCHMARK(BM_PendingGrantOfASaleAgainstTheCashWrite)->Unit(benchmark::kMicrosecond);
