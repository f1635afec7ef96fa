#include <benchmark/benchmark.h>

#include "combat/bullet1.h"
#include "combat/damageable.h"
#include "combat/player_bot.h"
#include "content/fighter_templates.h"
#include "content/game_scene.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"

namespace boltsquad {
namespace {

// A hostile target that soaks up every hit, so the stream of bullets never runs out of targets.
class Soak : public ComponentOf<Soak>, public IDamageable {
public:
    const boltsquad::Team& Team() const override { return _team; }
    boltsquad::DamageableType DamageableType() const override { return boltsquad::DamageableType::Bot; }
    void ApplyDamage(float damage) override { Taken += damage; }
    void ApplyDamage(float damage, glm::vec3) override { Taken += damage; }
    float Taken = 0;

private:
    boltsquad::Team _team{TeamIndex::EnemyTeam};
};

int LiveBullets(Engine& engine) {
    int n = 0;
    for (const auto& o : engine.Scene().Objects())
        if (!o->IsDestroyPending() && o->GetComponent<Bullet1>()) ++n;
    return n;
}

// A battle-sized load: 15 machine gunners at level 5 (rebuilt from a save, so each gun runs 63
// streams of shots), 30 hostile targets 8 units ahead, every bullet flying and touching. One
// iteration is one frame of 1/60 s with the physics steps due in it.
void BM_BattleFrame15FightersLevel5(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    RegisterFighterTemplates();
    const SceneObject* gunner = Resources::Load(FighterTemplates::MachineGunner);
    for (int i = 0; i < 15; ++i) {
        auto* bot = Instantiate(engine, *gunner).GetComponent<PlayerBot>();
        bot->Object().SetPosition({(i % 5) * 1.2f - 2.4f, 0, (i / 5) * -1.2f});
        for (int level = 1; level <= 5; ++level) {
            bot->BotModel->Level = level;
            bot->UpgradeBot(2);
        }
    }
    for (int i = 0; i < 30; ++i) {
        SceneObject& target = CreateObject(engine, "Enemy");
        target.SetLayer(8);
        target.SetPosition({(i % 6) * 1.0f - 2.5f, 0.6f + (i / 6) * 0.5f, 8});
        target.SetLocalScale({1, 0.5f, 0.5f});
        target.AddComponent<BoxCollider>();
        target.AddComponent<Soak>();
    }
    engine.Step(1.0f / 60);
    engine.Events().Broadcast("stage2");
    engine.StepSeconds(5.0f, 1.0f / 60);  // firing and effects at their steady state

    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["live_bullets"] = LiveBullets(engine);
    state.counters["objects"] = static_cast<double>(engine.Scene().Count());

    Resources::ClearBuiltTemplates();
}
BENCHMARK(BM_BattleFrame15FightersLevel5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace boltsquad
