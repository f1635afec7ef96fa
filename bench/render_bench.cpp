#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/shape.h"

namespace boltsquad {
namespace {

// Thinning a trail of 10,000 points along a wavy path, as a long line drawing does.
void BM_SimplifyTrail10000(benchmark::State& state) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 10000; ++i) {
        float t = static_cast<float>(i) * 0.01f;
        points.emplace_back(t, std::sin(t) * 2, std::cos(t * 0.3f));
    }
    for (auto _ : state) benchmark::DoNotOptimize(SimplifyPolyline(points, 0.005f));
}
BENCHMARK(BM_SimplifyTrail10000)->Unit(benchmark::kMicrosecond);

// One frame of 50 looping effects holding about 250 particles each.
void BM_FrameOf50ParticleEffects(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 50; ++i) {
        auto& e = CreateObject(engine, "fx").AddComponent<ParticleEffect>();
        e.EmissionRate = 100;
        e.StartLifetime = 2.5f;
        e.GravityModifier = 1;
    }
    engine.StepSeconds(3, 1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_FrameOf50ParticleEffects)->Unit(benchmark::kMicrosecond);

void BM_BuildSphere(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Shape::Sphere(24, 16));
}
BENCHMARK(BM_BuildSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace boltsquad
