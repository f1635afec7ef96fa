/*
 * Spins the coin endlessly and, once FlightDelay is over, flies it to where the leader stands at
 * that moment, then pays it in and removes it.
 */
#include "combat/coin.h"

#include "combat/coins_manager.h"
#include "combat/enemy_bots_manager.h"
#include "combat/player_bot.h"
#include "core/component_extensions.h"
#include "engine/core/engine.h"
#include "engine/core/tween.h"

namespace boltsquad {

void Coin::OnFirstFrame() {
    RotateTo(Object(), {0, 180, 0}, SpinDuration)->SetEase(Ease::Linear).SetLoops(-1);
    // The delay (2 s) outlasts the hop that CoinsManager gives a new coin (1 s), so the two moves
    // don't overlap.
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this, [this] { FlyToLeader(); }, FlightDelay));
}

void Coin::FlyToLeader() {
    EnemyBotsManager* waves = EnemyBotsManager::Instance(EngineOf(*this));
    PlayerBot* leader = waves ? waves->PlayerBot() : nullptr;
    // Without a leader (it fell) the coin pays in where it rests.
    const glm::vec3 to = leader ? leader->Object().Position() : Object().Position();
    MoveTo(Object(), to, FlightDuration)->SetEase(Ease::Linear).OnComplete([this] { Arrive(); });
}

void Coin::Arrive() {
    if (CoinsManager* coins = CoinsManager::Instance(EngineOf(*this))) coins->DonateToScore(1);
    Destroy(Object());
}

}  // namespace boltsquad
