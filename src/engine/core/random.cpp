#include "engine/core/random.h"

#include <chrono>

#include "engine/core/random_draw.h"

namespace boltsquad {

namespace {
struct RandomState {
    std::uint64_t Seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937_64 Engine{Seed};
};
RandomState& RandomData() {
    static RandomState state;
    return state;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    RandomData().Seed = seed;
    RandomData().Engine.seed(seed);
}
std::uint64_t Random::CurrentSeed() { return RandomData().Seed; }
int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return UniformInt(RandomData().Engine, min, maxExclusive - 1);
}
float Random::Range(float min, float max) {
    if (max <= min) return min;
    return UniformFloat(RandomData().Engine, min, max);
}
float Random::Value() { return Range(0.0f, 1.0f); }
std::mt19937_64& Random::Engine() { return RandomData().Engine; }

}  // namespace boltsquad
