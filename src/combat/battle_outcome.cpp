/*
 * Holds the battle's phase and guards its way to a result: the start event turns Building into
 * Battle, and a claim sets Won or Lost. The static calls look the component up in the engine they
 * are given, so callers keep no pointer to it. Claiming and announcing are separate steps, and
 * Announce makes the claim itself when there is none yet.
 */
#include "combat/battle_outcome.h"

#include <string>

#include "combat/enemy_bots_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "progress/events_name.h"

namespace boltsquad {

BattleOutcome* BattleOutcome::Instance(Engine& engine) { return InstanceOf<BattleOutcome>(engine); }

void BattleOutcome::OnCreate() { RegisterSingleInstance(*this); }

void BattleOutcome::OnEnable() {
    ListenEvent<BattleStartEvent>(EngineOf(*this),
                                  Delegate<void()>::Bind(this, &BattleOutcome::OnBattleStart));
}

void BattleOutcome::OnDisable() {
    StopListeningEvent<BattleStartEvent>(EngineOf(*this),
                                         Delegate<void()>::Bind(this, &BattleOutcome::OnBattleStart));
}

void BattleOutcome::OnBattleStart() {
    // A start event that comes after a result must not reopen the battle, so only Building moves
    // on.
    if (_phase == BattlePhase::Building) _phase = BattlePhase::Battle;
}

bool BattleOutcome::Decided(Engine& engine) {
    BattleOutcome* outcome = Instance(engine);
    return outcome && (outcome->_phase == BattlePhase::Won || outcome->_phase == BattlePhase::Lost);
}

bool BattleOutcome::Claim(Engine& engine, BattlePhase result) {
    BattleOutcome* outcome = Instance(engine);
    if (!outcome) return true;
    if (Decided(engine)) return false;
    outcome->_phase = result;
    if (result == BattlePhase::Lost)
        if (EnemyBotsManager* waves = EnemyBotsManager::Instance(engine)) waves->StandDownEnemies();
    return true;
}

void BattleOutcome::Announce(Engine& engine, BattlePhase result) {
    if (BattleOutcome* outcome = Instance(engine)) {
        // The comparison comes first because Claim refuses any result once one is set, even the
        // same one. After a claimed loss, announcing Lost passes here and announcing Won does not.
        const bool ours = outcome->_phase == result || Claim(engine, result);
        if (!ours || outcome->_announced) {
            Log::Info(std::string("a second battle result (\"") +
                      (result == BattlePhase::Won ? "win" : "lose") + "\") is ignored");
            return;
        }
        // Set before the broadcast, so a listener that announces again from within it is turned
        // away.
        outcome->_announced = true;
    }
    if (result == BattlePhase::Won) BroadcastEvent<EventsName::win>(engine);
    else BroadcastEvent<EventsName::lose>(engine);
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
