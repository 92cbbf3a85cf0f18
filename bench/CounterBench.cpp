#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "PairedTimer.h"
#include "ShippedContent.h"
#include "bakery/Customer.h"
#include "catalog/BakedItem.h"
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
#include "platform/system/Random.h"

// A customer arriving (name, order, tip) at a bakery with 40 stacks on the shipped
// shelves, against the same arrival made the simplest way: the list of what the
// shelves show, a name from a list, a few random lines from what is shown, their
// prices from a table and the tip; "ratio" is arrival time over that time.
using namespace bakery;

namespace {

constexpr int kStacks = 40;

struct Counter {
    // Members are destroyed in reverse order, so the engine goes before the store, which
    // SetCurrent shares by pointer.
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
        // The batch stays open until the GameController sits beside the session's other
        // components.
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
        // Only items that Add accepts count, and once 40 are in, the left operand stops further
        // Add calls.
        for (const auto& item : catalog->_bakedItems)
            if (added < kStacks && inventories->_bakery->Add(item.get(), item->stackLimit, true)) ++added;
        // Gives the shelves a second of frames to show the stock before the displayed objects are
        // counted.
        engine.RunFor(1);
        for (Slot* slot : scene.FindAll<Slot>()) shown += slot->DisplayedObject() != nullptr;
        if (shown != kStacks) std::fprintf(stderr, "%d shelf objects on show, not %d\n", shown, kStacks);
        GameObject* place = scene.CreateObject("Customer");
        place->SetActive(false);
        customer = place->AddComponent<Customer>();
    }
    ~Counter() {
        // The scene is emptied while the content and the store are still in place, and only then
        // are those taken away.
        engine.ResetScene("");
        shipped::Unload();
        PreferenceStore::SetCurrent(nullptr);
    }

    std::vector<const InventoryItem*> ShelfList() const {
        std::vector<const InventoryItem*> list;
        for (const auto& stack : Inventory::Bakery()->inventory)
            if (shelves->isAvailableOnShelf(stack.get())) list.push_back(stack.get());
        return list;
    }
};

// An arrival as plain data makes it: each stack's price for one worked out once.
struct PlainArrival {
    std::unordered_map<const InventoryItem*, int64_t> centsEach;
    std::vector<std::string> names{"Ada", "Ben", "Cleo", "Dan", "Eve", "Finn", "Gia", "Hal"};
    std::vector<std::pair<const InventoryItem*, int>> order;
    std::string name;
    int64_t tipCents = 0;

    explicit PlainArrival(const Counter& c) {
        for (const auto& stack : Inventory::Bakery()->inventory)
            if (const auto* baked = dynamic_cast<const BakedItem*>(stack->item))
                centsEach[stack.get()] = baked->getPriceWithMarkup(true).TotalCents();
        (void)c;
    }
    size_t Arrive(const Counter& c) {
        Random& random = Random::Current();
        name = names[size_t(random.Range(0, int(names.size())))];
        const std::vector<const InventoryItem*> shown = c.ShelfList();
        order.clear();
        int64_t cents = 0;
        for (int lines = random.Range(1, 4); lines > 0 && !shown.empty(); --lines) {
            const InventoryItem* stack = shown[size_t(random.Range(0, int(shown.size())))];
            const int quantity = random.Range(1, 3);
            order.emplace_back(stack, quantity);
            cents += centsEach[stack] * quantity;
        }
        tipCents = cents / 10;
        return order.size();
    }
};

} // namespace

static void BM_CustomerGenerateFortyStacksOnShow(benchmark::State& state) {
    Counter c;
    PlainArrival plain(c);
    PairedTimer timer;
    size_t lines = 0;
    for (auto _ : state) {
        timer.Game([&] {
            c.customer->orderActive = false;
            c.customer->Generate();
            lines += c.customer->order.size();
        });
        timer.Baseline([&] { benchmark::DoNotOptimize(plain.Arrive(c)); });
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
