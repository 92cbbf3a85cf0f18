#pragma once
#include <cstdint>
#include <random>

namespace bakery {

// The game's general random source. One shared instance is seeded at start
// (--seed makes runs repeatable); tests make their own.
class Random {
public:
    explicit Random(uint64_t seed = 5489u) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // Each of a .. b-1 with equal chance; a when b <= a.
    int Range(int a, int b);
    // Uniform over [a, b].
    float Range(float a, float b);
    // Uniform over [0, 1].
    float Value();

    static Random& Current();

private:
    std::mt19937_64 engine_;
};

} // namespace bakery
