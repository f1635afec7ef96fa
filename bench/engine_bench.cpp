#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/resources.h"
#include "engine/core/tween.h"

namespace boltsquad {
namespace {

class Spin : public ComponentOf<Spin> {
public:
    float Angle = 0;
    void OnFrame() override { Angle += Time::DeltaTime(EngineOf(*this)); }
};

// One frame of 5,000 active objects, each with one trivial every-frame component.
void BM_FrameOf5000Objects(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 5000; ++i) CreateObject(engine, "o").AddComponent<Spin>();
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_FrameOf5000Objects)->Unit(benchmark::kMillisecond);

class Mark : public ComponentOf<Mark> {
public:
    int Value = 0;
};

// A frame of the battle's census of objects and components (5,658 objects, 8,901 components):
// every object steps one component each frame, and 3,243 of them carry a second one that holds
// data only. The same walk in a general-purpose entity store, a query over every entity that
// updates one of its components, was measured at 6.2 us; the aim is within 3x of it.
void BM_FrameOfBattleCensus(benchmark::State& state) {
    constexpr int Objects = 5658, Components = 8901;
    Engine engine;
    for (int i = 0; i < Objects; ++i) {
        SceneObject& o = CreateObject(engine, "o");
        o.AddComponent<Spin>();
        if (i < Components - Objects) o.AddComponent<Mark>();
    }
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["objects"] = Objects;
    state.counters["components"] = Components;
}
BENCHMARK(BM_FrameOfBattleCensus)->Unit(benchmark::kMicrosecond);

// 1,000 running tweens advanced by one frame.
void BM_Advance1000Tweens(benchmark::State& state) {
    Engine engine;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        auto& o = CreateObject(engine, "t");
        MoveTo(o, {1000, 0, 0}, 1e9f)->SetEase(Ease::InOutQuad);
        objects.push_back(&o);
    }
    for (auto _ : state) engine.Tweens().Advance(1.0f / 60, 1.0f / 60);
}
BENCHMARK(BM_Advance1000Tweens)->Unit(benchmark::kMicrosecond);

class Hearer : public ComponentOf<Hearer> {
public:
    int Heard = 0;
    void Hear() { ++Heard; }
};

// A broadcast to 100 handlers.
void BM_BroadcastTo100Handlers(benchmark::State& state) {
    Engine engine;
    auto& o = CreateObject(engine, "h");
    for (int i = 0; i < 100; ++i) {
        auto& h = o.AddComponent<Hearer>();
        engine.Events().AddListener("stage2", Delegate<void()>::Bind(&h, &Hearer::Hear));
    }
    for (auto _ : state) engine.Events().Broadcast("stage2");
}
BENCHMARK(BM_BroadcastTo100Handlers)->Unit(benchmark::kMicrosecond);

class Link : public ComponentOf<Link> {
public:
    Handle<SceneObject> Target;
    float Value = 1;
};

// Copying a template of 20 objects with 30 components.
void BM_CopyTemplate20Objects30Components(benchmark::State& state) {
    Engine engine;
    Resources::RegisterTemplate("Bench/Twenty", [](SceneObject& root) {
        std::vector<SceneObject*> all{&root};
        for (int i = 1; i < 20; ++i)
            all.push_back(&CreateObject("part", all[static_cast<std::size_t>(i / 3)]));
        for (int i = 0; i < 30; ++i) {
            auto& l = all[static_cast<std::size_t>(i % 20)]->AddComponent<Link>();
            l.Target = Handle<SceneObject>(all[static_cast<std::size_t>((i * 7) % 20)]);
        }
    });
    SceneObject* tpl = Resources::Load("Bench/Twenty");
    for (auto _ : state) {
        SceneObject& copy = Instantiate(engine, *tpl);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        Destroy(copy);
        engine.FlushDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyTemplate20Objects30Components)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace boltsquad
