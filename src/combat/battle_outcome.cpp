/*
 * Keeps the battle's phase and lets it be decided once. The start event moves it from building to
 * battle, and a granted claim then fixes the result for the scene's single instance. Callers use
 * the static methods, which also work when no instance exists.
 */
#include "combat/battle_outcome.h"

#include "combat/enemy_bots_manager.h"
#include "engine/core/engine.h"
#include "progress/events_name.h"

namespace boltsquad {

BattleOutcome* BattleOutcome::Instance() { return InstanceOf<BattleOutcome>(); }

void BattleOutcome::OnCreate() { RegisterSingleInstance(*this); }

void BattleOutcome::OnEnable() {
    ListenEvent<BattleStartEvent>(Delegate<void()>::Bind(this, &BattleOutcome::OnBattleStart));
}

void BattleOutcome::OnDisable() {
    StopListeningEvent<BattleStartEvent>(Delegate<void()>::Bind(this, &BattleOutcome::OnBattleStart));
}

void BattleOutcome::OnBattleStart() {
    // A start event that comes after a claim must not reopen a decided battle.
    if (_phase == BattlePhase::Building) _phase = BattlePhase::Battle;
}

bool BattleOutcome::Decided() {
    BattleOutcome* outcome = Instance();
    return outcome && (outcome->_phase == BattlePhase::Won || outcome->_phase == BattlePhase::Lost);
}

bool BattleOutcome::Claim(BattlePhase result) {
    BattleOutcome* outcome = Instance();
    if (!outcome) return true;
    if (Decided()) return false;
    // Stored before the enemies stand down, so anything that call triggers already finds the
    // battle decided.
    outcome->_phase = result;
    if (result == BattlePhase::Lost)
        if (EnemyBotsManager* waves = EnemyBotsManager::Instance()) waves->StandDownEnemies();
    return true;
}

const char* BattlePhaseName(BattlePhase phase) {
    switch (phase) {
        case BattlePhase::Building: return "building";
        case BattlePhase::Battle: return "battle";
        case BattlePhase::Won: return "won";
        case BattlePhase::Lost: return "lost";
    }
    return "building";
}

}  // namespace boltsquad
