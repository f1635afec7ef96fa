/*
 * Runs the battle as a chain driven by deaths: BotDied lowers the living count, and at zero
 * StageCleared either schedules the next group or announces the win. Groups arrive through
 * StartGroup, which reports how many bots it started; a report of zero leads straight back into
 * StageCleared, so empty stages pass through the same rules as fought ones. Delayed routines bring
 * the later groups, and they read the stage number and the battle's outcome when they run, not
 * when they are scheduled.
 */
#include "combat/enemy_bots_manager.h"

#include <algorithm>
#include <string>

#include "combat/battle_outcome.h"
#include "combat/coins_manager.h"
#include "combat/enemy_bot_base.h"
#include "combat/player_bot.h"
#include "core/component_extensions.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "progress/events_name.h"
#include "progress/main_model.h"
#include "progress/save_load_system.h"

namespace boltsquad {

EnemyBotsManager* EnemyBotsManager::Instance(Engine& engine) { return InstanceOf<EnemyBotsManager>(engine); }

void EnemyBotsManager::OnCreate() {
    // The listener role goes only to the instance that registers as the single one, so a second
    // manager does not take it.
    if (RegisterSingleInstance(*this)) RegisterRole<ISquadLeaderListener>(*this);
}

void EnemyBotsManager::SetPlayerBot(boltsquad::PlayerBot& leader) { _playerBot = &leader; }

std::string EnemyBotsManager::GroupPath(int level, int stage) {
    return std::string(_ENEMY_BOTS_GROUPS) + "_" + std::to_string(level) + "_" + std::to_string(stage);
}

EnemyBotsGroup* EnemyBotsManager::CreateGroup(int groupNum) {
    const std::string path = GroupPath(_gameLevel, groupNum);
    const SceneObject* original = Resources::Load(path);
    // The component is looked for on the template before copying, so a wrong template leaves no
    // stray object in the scene.
    if (!original || !original->GetComponent<EnemyBotsGroup>()) {
        Log::Warning("EnemyBotsManager: no enemy group at \"" + path + "\"; stage " +
                     std::to_string(groupNum) + " counts as cleared");
        return nullptr;
    }
    SceneObject& copy = Instantiate(*original, &Object());
    EnemyBotsGroup* group = copy.GetComponent<EnemyBotsGroup>();
    // Groups stay listed after they are cleared, so code that walks the list must test each handle
    // first.
    _enemyBotsGroups.emplace_back(group);
    return group;
}

int EnemyBotsManager::StartGroup(int groupNum) {
    EnemyBotsGroup* group = CreateGroup(groupNum);
    if (!group) return 0;
    group->StartScenario1();
    return static_cast<int>(group->EnemyBots().size());
}

void EnemyBotsManager::BringGroup(int groupNum) {
    const int bots = StartGroup(groupNum);
    _activeBotsCount += bots;
    // A stage that brought no enemies, with none left from before, is cleared at once.
    if (bots == 0 && _activeBotsCount == 0) StageCleared(Object().Position(), false);
}

void EnemyBotsManager::StartFirstStage() {
    // The level is read once, here, and later groups use the same value; without a record it stays
    // as it was, 1 by default.
    if (MainModel* record = CurrentProgressRecord(EngineOf(*this))) _gameLevel = record->Level;
    _activeBotsCount = StartGroup(_currentStage);
    // An empty stage would wait for a death that never comes.
    if (_activeBotsCount == 0) StageCleared(Object().Position(), false);
}

void EnemyBotsManager::BotDied(EnemyBotBase& bot) {
    --_activeBotsCount;
    // With three bots alive, the first two deaths end here and the third clears the stage.
    if (_activeBotsCount > 0) return;
    // A battle with an outcome starts nothing more: no coins, no next group, no second outcome.
    if (BattleOutcome::Decided(EngineOf(*this))) return;
    StageCleared(bot.Object().Position(), true);
}

void EnemyBotsManager::StageCleared(glm::vec3 where, bool payCoins) {
    // Another regular stage follows.
    if (_currentStage < _maxStages) {
        // This must come before the routine and the label, as both use the new number. With three
        // regular stages, clearing 1 and 2 moves on, and clearing 3 falls through to the code
        // below.
        ++_currentStage;
        Audio::PlayEffect(EngineOf(*this), Sounds::StageCleared);
        // A level stored as 0 or below pays no coins, never a negative count.
        if (payCoins) SpawnCoins(where, CoinsPerLevel * std::clamp(_gameLevel, 0, MaxGameLevel));
        StartRoutine(ComponentExtensions::DoAfterSeconds(
            *this,
            [this] {
                // The outcome is tested again because the leader can fall during the delay.
                if (!BattleOutcome::Decided(EngineOf(*this))) BringGroup(_currentStage);
            },
            NextStageDelay));
        // Runs at once, so the label already shows the coming stage while its group is still
        // awaited.
        ShowStage();
        return;
    }
    // The regular stages are done; only the last level has a closing stage after them.
    if (_activeBotsCount != 0) return;
    if (_gameLevel < MaxGameLevel) {
        BattleOutcome::Announce(EngineOf(*this), BattlePhase::Won);
        return;
    }
    if (_currentStage < ClosingStage) {
        if (payCoins) SpawnCoins(where, ClosingStageCoins);
        StartRoutine(ComponentExtensions::DoAfterSeconds(
            *this,
            [this] {
                if (BattleOutcome::Decided(EngineOf(*this))) return;
                // Set before BringGroup: if the closing group is missing, StageCleared runs again
                // inside that call and must find the closing stage to announce the win, or it
                // would schedule the same group again.
                _currentStage = ClosingStage;
                HideStage();
                BringGroup(ClosingStage);
            },
            NextStageDelay));
        return;
    }
    if (_currentStage == ClosingStage) {
        BattleOutcome::Announce(EngineOf(*this), BattlePhase::Won);
    }
}

void EnemyBotsManager::SpawnCoins(glm::vec3 where, int count) {
    if (CoinsManager* coins = CoinsManager::Instance(EngineOf(*this))) coins->SpawnCoins(where, count);
}

void EnemyBotsManager::ShowStage() {
    if (auto* label = FindRole<IStageLabel>(EngineOf(*this))) label->SetStage(_currentStage);
}

void EnemyBotsManager::HideStage() {
    if (auto* label = FindRole<IStageLabel>(EngineOf(*this))) label->HideStage();
}

void EnemyBotsManager::StandDownEnemies() {
    for (const auto& group : _enemyBotsGroups)
        if (group)
            for (const auto& bot : group->EnemyBots())
                if (bot) bot->StandDown();
}

// Counted afresh from the bots' own death flags, independently of _activeBotsCount.
int EnemyBotsManager::AliveEnemies() const {
    int alive = 0;
    for (const auto& group : _enemyBotsGroups)
        if (group)
            for (const auto& bot : group->EnemyBots())
                if (bot && !bot->Died()) ++alive;
    return alive;
}

}  // namespace boltsquad
