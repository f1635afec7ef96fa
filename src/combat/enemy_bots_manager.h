#pragma once
// The wave manager: a battle is a sequence of stages, each one group of enemies loaded from
// the template "BotsGroup/EnemyBotsGroup_{level}_{stage}". It starts the first stage when the
// battle starts, counts the living enemies, and when the last one of a stage dies it pays coins
// where it fell, moves the stage label on and brings the next group 4 s later. Clearing the last
// regular stage wins (no coins for that clear); on the last level (MaxGameLevel) a closing fifth
// group without a stage label follows first, when there are at most four regular stages.
//
//   every other level   groups 1 .. MaxStages                          "win" after stage MaxStages
//   the last level      groups 1 .. MaxStages, then 5 (MaxStages <= 4) "win" after group 5
//
// A missing or refused group template counts as a stage cleared at once (with a warning naming
// the path, and no coins), so the battle goes on or is won rather than waiting for ever. Once
// the battle has an outcome (BattleOutcome) the manager starts nothing more.
#include <vector>

#include <glm/vec3.hpp>

#include "combat/combat_roles.h"
#include "combat/enemy_bots_group.h"
#include "combat/player_bot.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace boltsquad {

class EnemyBotBase;

class EnemyBotsManager : public ComponentOf<EnemyBotsManager>, public ISquadLeaderListener {
public:
    EnemyBotsManager() = default;

    static constexpr const char* _ENEMY_BOTS_GROUPS = "BotsGroup/EnemyBotsGroup";
    static constexpr float NextStageDelay = 4;
    static constexpr int CoinsPerLevel = 5;
    static constexpr int ClosingStage = 5;
    static constexpr int ClosingStageCoins = 15;

    static EnemyBotsManager* Instance(Engine& engine);

    // The battle starts: the game level is read from the progress record and the stage's group
    // is loaded and started.
    void StartFirstStage();
    // Every enemy bot reports its death here, once.
    void BotDied(EnemyBotBase& bot);
    // The squad has fallen: every enemy in the field stops firing for good.
    void StandDownEnemies();

    int MaxStages() const { return _maxStages; }
    int CurrentStage() const { return _currentStage; }
    int GameLevel() const { return _gameLevel; }
    int ActiveBotsCount() const { return _activeBotsCount; }
    // Enemy bots of this battle's groups that have not died.
    int AliveEnemies() const;
    const std::vector<Handle<EnemyBotsGroup>>& Groups() const { return _enemyBotsGroups; }

    // The squad's leader, which coins fly to and the bat lord turns with; null when there is none.
    boltsquad::PlayerBot* PlayerBot() const { return _playerBot.Get(); }
    // Written by the leader on its creation.
    void SetPlayerBot(boltsquad::PlayerBot& leader) override;

    void OnCreate() override;

    // ---- Authoring (the scene and tests)
    void SetMaxStages(int stages) { _maxStages = stages; }

    // "BotsGroup/EnemyBotsGroup_{level}_{stage}".
    static std::string GroupPath(int level, int stage);

private:
    // Loads the stage's group under the manager; null (with a warning) when its template is missing.
    EnemyBotsGroup* CreateGroup(int groupNum);
    // Creates the group and starts it; answers its number of bots (0 for a missing group).
    int StartGroup(int groupNum);
    // A later stage's group joins the battle: its bots are added to the living count.
    void BringGroup(int groupNum);
    // The running stage has no enemies left; `where` is the last one's position.
    void StageCleared(glm::vec3 where, bool payCoins);
    void SpawnCoins(glm::vec3 where, int count);
    void ShowStage();
    void HideStage();

    std::vector<Handle<EnemyBotsGroup>> _enemyBotsGroups;
    Handle<boltsquad::PlayerBot> _playerBot;
    int _activeBotsCount = 0;
    int _gameLevel = 1;
    int _maxStages = 10;
    int _currentStage = 1;
};

}  // namespace boltsquad
