#pragma once
// Each game's one seedable random source, kept by its engine.
#include <cstdint>
#include <random>

#include "engine/core/engine.h"

namespace boltsquad {

// The state of an engine's random source (a system of the engine, made on first use). Seeded
// from the game's seed; an engine that is given none seeds it from the clock.
class RandomSource : public EngineSystem {
public:
    RandomSource();
    void Seed(std::uint64_t seed);
    std::uint64_t CurrentSeed() const { return _seed; }
    std::mt19937_64& Generator() { return _generator; }

private:
    std::uint64_t _seed;
    std::mt19937_64 _generator;
};

// Draws from an engine's random source.
class Random {
public:
    static void Seed(Engine& engine, std::uint64_t seed);
    static std::uint64_t CurrentSeed(Engine& engine);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(Engine& engine, int min, int maxExclusive);
    // A float in [min, max].
    static float Range(Engine& engine, float min, float max);
    // A float in [0, 1].
    static float Value(Engine& engine);
    static std::mt19937_64& Generator(Engine& engine);
};

}  // namespace boltsquad
