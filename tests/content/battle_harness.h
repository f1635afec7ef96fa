#pragma once
// Whole battles headless: the game scene with a saved squad and level, started by the start
// button's handler (UIManager::OnStart: "stage2", the first stage, a save), stepped with frames of 1/60 s
// until it is won or lost. A steering policy may stand in for the player's finger.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "combat/battle_outcome.h"
#include "combat/enemy_bots_manager.h"
#include "combat/player_bot.h"
#include "content/game_session.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "progress/events_name.h"
#include "progress/main_model.h"
#include "progress/main_model_file.h"
#include "screens/ui_manager.h"
#include "squad/bots_parent.h"
#include "support/temp_data_folder.h"

namespace boltsquad::testing {

struct FighterSpec {
    WeaponID Weapon;
    PlaceID Place;
    int Level = 0;
    BotRang Rank = BotRang::slave;
};

// The leader in its fresh-game cell, at `level`.
inline FighterSpec Leader(int level = 0) { return {WeaponID::machinegun, {1, 0, 0}, level, BotRang::master}; }

struct BattleResult {
    bool Won = false;
    bool Lost = false;
    float Seconds = 0;  // from the start to the first outcome
    int Stage = 0;
    int SquadLeft = 0;
    int Wins = 0;
    int Loses = 0;
};

class BattleHarness {
public:
    static constexpr float Frame = 1.0f / 60.0f;

    BattleHarness(int level, const std::vector<FighterSpec>& squad, std::uint64_t seed)
        : _game(Saved(Folder, level, squad, seed)) {
        _game.Start();
        engine.Events().SetObserver([this](const std::string& key) { Events.push_back(key); });
        engine.StepSeconds(0.3f, Frame);  // the save is loaded and the squad rebuilt
    }
    ~BattleHarness() { engine.Events().SetObserver(nullptr); }

    // What the start button does.
    void Start() { UIManager::Instance(engine)->OnStart(); }

    // The squad's target x each frame (the player's finger); none leaves it where it is.
    using Steering = std::function<float(float now)>;

    BattleResult Play(float maxSeconds, const Steering& steer = {}) {
        BattleResult result;
        float t = 0;
        while (t < maxSeconds && !BattleOutcome::Decided(engine)) {
            if (steer)
                if (BotsParent* roster = BotsParent::Instance(engine))
                    roster->SetTargetPosition({std::clamp(steer(t), -4.0f, 4.0f), 0, 0});
            engine.Step(Frame);
            t += Frame;
        }
        result.Seconds = t;
        engine.StepSeconds(1.0f, Frame);  // "lose" follows the fall half a second later
        result.Won = BattleOutcome::Instance(engine)->Phase() == BattlePhase::Won;
        result.Lost = BattleOutcome::Instance(engine)->Phase() == BattlePhase::Lost;
        result.Stage = EnemyBotsManager::Instance(engine)->CurrentStage();
        result.SquadLeft = BotsParent::Instance(engine)->SquadSize();
        for (const auto& e : Events) {
            result.Wins += e == "win";
            result.Loses += e == "lose";
        }
        return result;
    }

    // A player who keeps the squad's middle in front of the nearest enemy that has appeared.
    float TrackNearestEnemy() const {
        EnemyBotsManager* waves = EnemyBotsManager::Instance(engine);
        BotsParent* roster = BotsParent::Instance(engine);
        if (!waves || !roster) return 0;
        float squadMiddle = 0;
        int fighters = 0;
        for (const auto& bot : roster->PlayerBots())
            if (bot) {
                squadMiddle += bot->Object().Position().x - roster->Object().Position().x;
                ++fighters;
            }
        if (fighters) squadMiddle /= static_cast<float>(fighters);
        float best = 1e9f, x = roster->TargetPosition().x + squadMiddle;
        for (const auto& group : waves->Groups())
            if (group)
                for (const auto& bot : group->EnemyBots())
                    if (bot && !bot->Died() && bot->Colliders().size() && bot->Colliders()[0] &&
                        bot->Colliders()[0]->Enabled()) {
                        const glm::vec3 p = bot->Object().Position();
                        if (p.z < best) {
                            best = p.z;
                            x = p.x;
                        }
                    }
        return x - squadMiddle;
    }

private:
    // Writes the record the game starts from into `folder`; answers the game's options.
    static GameOptions Saved(const TemporaryDataFolder& folder, int level,
                             const std::vector<FighterSpec>& squad, std::uint64_t seed) {
        MainModel model;
        model.FirstStart = false;
        model.Level = level;
        double id = 1;
        for (const FighterSpec& f : squad) {
            model.BotModels.Add(
                id, std::make_shared<BotModel>(static_cast<int>(id), f.Rank, f.Weapon, f.Place, f.Level));
            id += 1;
        }
        boltsquad::Data<MainModel>::SaveData(folder.Path(), model);
        return {.Seed = seed, .Folder = folder.Path()};
    }

public:
    TemporaryDataFolder Folder{"boltsquad-battle"};
    LogCapture Log;

private:
    GameSession _game;

public:
    Engine& engine = _game.GameEngine();
    std::vector<std::string> Events;
};

}  // namespace boltsquad::testing
