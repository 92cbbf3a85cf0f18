#include "platform/runtime/Event.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

// Raising an event against calling the same listeners from a plain vector of functions.
static void BM_EventRaise(benchmark::State& state) {
    bakery::Event<int> ev;
    int sum = 0;
    std::vector<bakery::Connection> keep;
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

BENCHMARK_MAIN();
