#pragma once
// The battle's one outcome. The leader's fall and the wave manager's last clear both claim it
// here; the first claim is the battle's and every later one is refused, so a battle never
// announces both "win" and "lose", and a lost battle never advances the level. A loss is
// claimed when the leader falls (its "lose" follows half a second later), so a bullet still in
// flight that kills the last enemy in that half second wins nothing. The loss also stands the
// enemies down: none fires on a fallen squad.
//
// It lives on the wave manager's object, one per scene. Without it (a fighter tested on its
// own) every claim is granted: there is no battle to keep an outcome for.
#include "engine/core/component.h"

namespace boltsquad {

enum class BattlePhase { Building, Battle, Won, Lost };

class BattleOutcome : public ComponentOf<BattleOutcome> {
public:
    BattleOutcome() = default;

    static BattleOutcome* Instance(Engine& engine);
    // True when `result` (Won or Lost) is the outcome of the battle in the engine's scene from now
    // on: the first claim.
    static bool Claim(Engine& engine, BattlePhase result);
    // Whether the battle has an outcome already.
    static bool Decided(Engine& engine);

    BattlePhase Phase() const { return _phase; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // "stage2": the building phase is over.
    void OnBattleStart();

    BattlePhase _phase = BattlePhase::Building;
};

// "building", "battle", "won", "lost".
const char* BattlePhaseName(BattlePhase phase);

}  // namespace boltsquad
