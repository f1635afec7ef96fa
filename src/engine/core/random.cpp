/*
 * Gives each engine one 64-bit generator whose raw draws UniformInt and UniformFloat turn into
 * numbers; the draws share a single sequence, so an extra one shifts those that follow.
 */
#include "engine/core/random.h"

#include <chrono>

#include "engine/core/random_draw.h"

namespace boltsquad {

// The clock value is kept in _seed as well, so CurrentSeed can report it and the run can be
// repeated.
RandomSource::RandomSource()
    : _seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())),
      _generator(_seed) {}

void RandomSource::Seed(std::uint64_t seed) {
    _seed = seed;
    _generator.seed(seed);
}

void Random::Seed(Engine& engine, std::uint64_t seed) { engine.System<RandomSource>().Seed(seed); }
std::uint64_t Random::CurrentSeed(Engine& engine) { return engine.System<RandomSource>().CurrentSeed(); }
int Random::Range(Engine& engine, int min, int maxExclusive) {
    // An empty range takes no draw; past this test, maxExclusive - 1 cannot overflow.
    if (maxExclusive <= min) return min;
    return UniformInt(Generator(engine), min, maxExclusive - 1);
}
float Random::Range(Engine& engine, float min, float max) {
    if (max <= min) return min;
    return UniformFloat(Generator(engine), min, max);
}
float Random::Value(Engine& engine) { return Range(engine, 0.0f, 1.0f); }
std::mt19937_64& Random::Generator(Engine& engine) { return engine.System<RandomSource>().Generator(); }

}  // namespace boltsquad
