#include <benchmark/benchmark.h>

#include <vector>

#include "content/fighter_templates.h"
#include "content/game_scene.h"
#include "core/pool_container.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace boltsquad {
namespace {

constexpr int Shots = 100;

// The cost a bullet gun pays per shot today: 100 machine-gun bullets copied from their template
// and removed again (their destruction run as the end of a frame runs it).
void BM_Copy100BulletsAndRemoveThem(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    RegisterFighterTemplates();
    const SceneObject* bullet = Resources::Load(FighterTemplates::MachineGunBullet);
    std::vector<SceneObject*> shots(Shots);
    for (auto _ : state) {
        for (auto& shot : shots)
            shot = &Instantiate(engine, *bullet, glm::vec3(0, 0, 1), glm::quat(1, 0, 0, 0));
        for (auto* shot : shots) Destroy(*shot);
        engine.FlushDestroyed();
    }
    Resources::ClearBuiltTemplates();
}
BENCHMARK(BM_Copy100BulletsAndRemoveThem)->Unit(benchmark::kMicrosecond);

// The same 100 bullets taken from a stack pool, switched on and recycled.
void BM_Take100BulletsFromAPoolAndRecycleThem(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    RegisterFighterTemplates();
    auto& pool = CreateObject(engine, "Bullets").AddComponent<PoolContainer>();
    pool.TemplatePath = FighterTemplates::MachineGunBullet;
    std::vector<PoolObject*> shots(Shots);
    for (auto& shot : shots) shot = pool.Get();
    for (auto* shot : shots) shot->Recycle();
    for (auto _ : state) {
        for (auto& shot : shots) {
            shot = pool.Get();
            shot->CachedTransform().SetPosition({0, 0, 1});
            shot->SetActive(true);
        }
        for (auto* shot : shots) shot->Recycle();
    }
    Resources::ClearBuiltTemplates();
}
BENCHMARK(BM_Take100BulletsFromAPoolAndRecycleThem)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace boltsquad
