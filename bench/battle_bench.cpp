#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "allocation_count.h"
#include "combat/bullet1.h"
#include "combat/coin.h"
#include "combat/coins_manager.h"
#include "combat/enemy_bot_base.h"
#include "combat/enemy_bots_manager.h"
#include "combat/laser_gun.h"
#include "combat/player_bot.h"
#include "content/game_session.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/physics/physics_world.h"
#include "progress/main_model_file.h"
#include "progress/save_load_system.h"
#include "squad/bots_parent.h"
#include "tutorial/tutorial.h"

namespace boltsquad {
namespace {

template <class T>
int LiveWith(Engine& engine) {
    int n = 0;
    for (const auto& o : engine.Scene().Objects())
        if (!o->IsDestroyPending() && o->ActiveInHierarchy() && o->GetComponent<T>()) ++n;
    return n;
}

// A whole battle frame of the game scene: a full grid of 15 fighters at level 5 (a third of
// them lasers), restored from a save so every machine gun runs 63 streams of shots, against the
// largest group (six enemies, a boss among them) firing back with bullets and beams, while a
// coin shower is always in flight. Neither side can fall, so the load stays at its peak. One
// iteration is one frame of 1/60 s with the physics steps due in it.
void BM_WholeBattleFrame(benchmark::State& state) {
    LogCapture quiet;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "boltsquad_battle_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        MainModel model;
        model.FirstStart = false;
        model.Level = 3;
        const WeaponID weapons[] = {WeaponID::machinegun, WeaponID::laser, WeaponID::shotGun};
        int n = 0;
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 5; ++i, ++n) {
                const bool leader = i == 1 && k == 0;
                model.BotModels.Add(
                    n + 1, std::make_shared<BotModel>(n + 1, leader ? BotRang::master : BotRang::slave,
                                                      leader ? WeaponID::machinegun : weapons[n % 3],
                                                      PlaceID{i, 0, k}, 5));
            }
        Data<MainModel>::SaveData(folder, model);
    }
    GameSession game({.Seed = 5, .Folder = folder});
    Engine& engine = game.GameEngine();
    game.Start();
    engine.StepSeconds(0.3f, 1.0f / 60);

    for (const auto& bot : BotsParent::Instance(engine)->PlayerBots()) bot->SetMaxHealth(1e9f);
    EnemyBotsManager& waves = *EnemyBotsManager::Instance(engine);
    SceneObject& group = Instantiate(*Resources::Load(EnemyBotsManager::GroupPath(3, 4)), &waves.Object());
    int enemies = 0;
    for (const auto& bot : group.GetComponent<EnemyBotsGroup>()->EnemyBots()) {
        bot->SetMaxHealth(1e12f);
        ++enemies;
    }
    engine.Events().Broadcast("stage2");
    group.GetComponent<EnemyBotsGroup>()->StartScenario1();
    CoinsManager& coins = *CoinsManager::Instance(engine);
    auto shower = [&] { coins.SpawnCoins({0, 1, 14}, 15); };
    shower();
    engine.StepSeconds(5.0f, 1.0f / 60);  // firing, hopping and effects at their steady state

    int frame = 0;
    bench::StartCountingAllocations();
    for (auto _ : state) {
        if (++frame % 150 == 0) shower();  // a shower lasts 2.5 s: one is always in flight
        engine.Step(1.0f / 60);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::StopCountingAllocations()) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(engine.Scene().Count());
    state.counters["live_bullets"] = LiveWith<Bullet1>(engine);
    state.counters["coins"] = LiveWith<Coin>(engine);
    state.counters["enemies"] = enemies;
    int beams = 0;
    for (const auto& o : engine.Scene().Objects())
        if (auto* laser = o->GetComponent<LaserGun>(); laser && laser->Beam() && laser->Beam()->Visible)
            ++beams;
    state.counters["beams_shown"] = beams;

    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WholeBattleFrame)->Unit(benchmark::kMillisecond);

// A battle frame of `range(0)` level-5 machine gunners firing at the largest enemy group, which
// is kept standing and fires back as in the game. The grid holds 15: the
// squad is restored from a save of 15, and each further 15 are copies of the squad standing
// between the cells, made once the battle runs. "bullets" counts the live bullets in the last
// frame; the cost per live bullet should not grow with the fighters.
void BM_BattleFrameFighters(benchmark::State& state) {
    LogCapture quiet;
    const int fighters = static_cast<int>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("boltsquad_fighters_bench_" + std::to_string(fighters));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        MainModel model;
        model.FirstStart = false;
        model.Level = 3;
        int n = 0;
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 5; ++i, ++n)
                model.BotModels.Add(
                    n + 1, std::make_shared<BotModel>(n + 1, n == 1 ? BotRang::master : BotRang::slave,
                                                      WeaponID::machinegun, PlaceID{i, 0, k}, 5));
        Data<MainModel>::SaveData(folder, model);
    }
    GameSession game({.Seed = 5, .Folder = folder});
    Engine& engine = game.GameEngine();
    Tutorial::SetFirstMerged(engine, true);
    game.Start();
    engine.StepSeconds(0.3f, 1.0f / 60);
    BotsParent& squad = *BotsParent::Instance(engine);
    for (const auto& bot : squad.PlayerBots()) bot->SetMaxHealth(1e9f);
    EnemyBotsManager& waves = *EnemyBotsManager::Instance(engine);
    SceneObject& group = Instantiate(*Resources::Load(EnemyBotsManager::GroupPath(3, 4)), &waves.Object());
    for (const auto& bot : group.GetComponent<EnemyBotsGroup>()->EnemyBots()) bot->SetMaxHealth(1e12f);
    engine.Events().Broadcast("stage2");
    group.GetComponent<EnemyBotsGroup>()->StartScenario1();
    engine.StepSeconds(1.0f, 1.0f / 60);
    // The copies: a fighter each, offset across and along the lane from its original.
    std::vector<SceneObject*> originals;
    for (const auto& bot : squad.PlayerBots())
        if (bot) originals.push_back(&bot->Object());
    const glm::vec3 offsets[] = {{0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    for (int copy = 0; copy * 15 + 15 < fighters && copy < 3; ++copy)
        for (SceneObject* original : originals)
            Instantiate(engine, *original, original->Position() + offsets[copy], original->Rotation(),
                        original->Parent());
    engine.StepSeconds(5.0f, 1.0f / 60);  // the shots that miss reach their steady number

    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["bullets"] = LiveWith<Bullet1>(engine);
    state.counters["fighters"] = LiveWith<PlayerBot>(engine);
    state.counters["contacts"] = PhysicsWorld::Of(engine).ContactCount();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BattleFrameFighters)->Arg(15)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace boltsquad
