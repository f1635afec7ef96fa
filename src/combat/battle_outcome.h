#pragma once
// The battle's one outcome, and the one voice that announces it. The leader's fall and the wave
// manager's last clear both claim it here; the first claim is the battle's and every later one is
// refused, and the outcome is announced ("win" or "lose") once, by Announce, so a battle never
// announces both, nor one twice, and a lost battle never advances the level. The result windows
// hear the announcement and trust it: they keep no guard of their own. A loss is claimed when
// the leader falls and announced half a second later, so a bullet still in flight that kills the
// last enemy in that half second wins nothing. The loss also stands the enemies down: none fires
// on a fallen squad.
//
// It lives on the wave manager's object, one per scene. Without it (a fighter tested on its
// own) every claim is granted and every announcement made: there is no battle to keep an
// outcome for.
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
    // Broadcasts `result`'s event ("win" for Won, "lose" for Lost) when `result` is the battle's
    // outcome (claimed now if the battle has none yet) and has not been announced; otherwise it
    // is a second result, ignored with a log line.
    static void Announce(Engine& engine, BattlePhase result);

    BattlePhase Phase() const { return _phase; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // "stage2": the building phase is over.
    void OnBattleStart();

    BattlePhase _phase = BattlePhase::Building;
    bool _announced = false;
};

// "building", "battle", "won", "lost".
const char* BattlePhaseName(BattlePhase phase);

}  // namespace boltsquad
