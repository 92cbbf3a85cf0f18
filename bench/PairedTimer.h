#pragma once
#include <benchmark/benchmark.h>

#include <chrono>

// Times a piece of the game and its baseline in the same loop, one after the
// other, so both see the same machine (other builds share it), and reports the
// ratio. The iteration time given to the benchmark is the game's.
class PairedTimer {
public:
    template <class F>
    double Game(F&& work) {
        const double s = Time(work);
        game_ += s;
        return s;
    }
    // A game time measured by the work itself, around only the part compared.
    void GameSeconds(double seconds) { game_ += seconds; }
    template <class F>
    double Baseline(F&& work) {
        const double s = Time(work);
        baseline_ += s;
        ++baselineRuns_;
        return s;
    }
    // Ratio, game time and baseline time per iteration as counters.
    void Report(benchmark::State& state) const {
        const double n = double(state.iterations());
        if (n <= 0 || baselineRuns_ == 0) return;
        const double baselineEach = baseline_ / double(baselineRuns_);
        state.counters["game_ms"] = game_ / n * 1e3;
        state.counters["baseline_ms"] = baselineEach * 1e3;
        state.counters["ratio"] = baselineEach > 0 ? (game_ / n) / baselineEach : 0;
    }

private:
    template <class F>
    static double Time(F& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    double game_ = 0, baseline_ = 0;
    long baselineRuns_ = 0;
};
