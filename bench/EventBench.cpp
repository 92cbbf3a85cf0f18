/*
 * Compares raising an event that has eight listeners with calling eight equal std::function
 * objects in a loop. The first two benchmarks time the sides separately, while the third
 * interleaves them and reports only their quotient as a counter.
 */
#include "platform/runtime/Event.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

// Raising an event against calling the same listeners from a plain vector of functions.
static void BM_EventRaise(benchmark::State& state) {
    bakery::Event<int> ev;
    int sum = 0;
    // Declared after ev and sum, so the connections are destroyed before the event and the total
    // their listeners write to.
    std::vector<bakery::ScopedConnection> keep;
    for (int i = 0; i < 8; ++i) keep.push_back(ev.Add([&sum](int v) { sum += v; }));
    for (auto _ : state) ev.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise);

static void BM_EventBaselineFunctionVector(benchmark::State& state) {
    std::vector<std::function<void(int)>> fns;
    int sum = 0;
    for (int i = 0; i < 8; ++i) fns.push_back([&sum](int v) { sum += v; });
    for (auto _ : state)
        for (auto& f : fns) f(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventBaselineFunctionVector);

// Both sides timed in the same batches; `ratio` is event raise time over eight plain calls.
static void BM_EventRaiseRatioToPlainCalls(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    bakery::Event<int> ev;
    std::vector<std::function<void(int)>> fns;
    int sum = 0;
    std::vector<bakery::ScopedConnection> keep;
    for (int i = 0; i < 8; ++i) {
        keep.push_back(ev.Add([&sum](int v) { sum += v; }));
        fns.push_back([&sum](int v) { sum += v; });
    }
    // 1,000 rounds, or 8,000 listener calls, lie between two clock reads, so the cost of reading
    // the clock hardly counts.
    constexpr int kBatch = 1000;
    Clock::duration raised{}, plain{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) ev.Raise(1);
        auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            for (auto& f : fns) f(1);
        auto t2 = Clock::now();
        raised += t1 - t0;
        plain += t2 - t1;
    }
    benchmark::DoNotOptimize(sum);
    // Both durations use the same tick, so no conversion is needed: 3,000,000 over 2,000,000 ticks
    // gives 1.5. A zero plain time gives 0.
    state.counters["ratio"] = plain.count() ? double(raised.count()) / double(plain.count()) : 0.0;
}
BENCHMARK(BM_EventRaiseRatioToPlainCalls);

BENCHMARK_MAIN();
