#pragma once
// The one seedable random source of the game.
#include <cstdint>
#include <random>

namespace boltsquad {

// The one random source of the game. Seeded from --seed; otherwise from the clock.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, max].
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
    static std::mt19937_64& Engine();
};

}  // namespace boltsquad
