/*
 * Runs each coin shower as a routine that creates one coin per interval and sends it hopping to a
 * randomly drawn spot. The coins pay in on their own timers through DonateToScore, so payments can
 * arrive while a long shower is still spawning.
 */
#include "combat/coins_manager.h"

#include "combat/coin.h"
#include "core/component_extensions.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "progress/events_name.h"
#include "progress/score.h"

namespace boltsquad {

CoinsManager* CoinsManager::Instance(Engine& engine) { return InstanceOf<CoinsManager>(engine); }

void CoinsManager::OnCreate() { RegisterSingleInstance(*this); }

int CoinsManager::CoinsInScene() const {
    int coins = 0;
    for (const Coin* coin : Object().GetComponentsInChildren<Coin>(true))
        if (!coin->Object().IsDestroyPending()) ++coins;
    return coins;
}

void CoinsManager::SpawnCoins(glm::vec3 spawnStartPosition, int coinsCount) {
    _spawnStartPosition = spawnStartPosition;
    // Drawn spots leave only this copy, so _points stays whole for the next shower. Overlapping
    // showers draw from the same copy.
    _currentPoints = _points;
    StartRoutine(Spawn(coinsCount));
}

Routine CoinsManager::Spawn(int count) {
    for (int n = 0; n < count; ++n) {
        Coin* coin = CreateCoin();
        if (coin) {
            // With 5 coins and 3 spots, the last two get no hop and stay at the start position,
            // but still fly and pay.
            if (SceneObject* point = GetPoint())
                JumpTo(coin->Object(), point->Position(), HopHeight, 1, HopDuration)
                    ->OnComplete(
                        [engine = &EngineOf(*this)] { Audio::PlayEffect(*engine, Sounds::CoinLand); });
            else Log::Info("No points");
        }
        co_await WaitSeconds{CoinInterval};
    }
}

Coin* CoinsManager::CreateCoin() {
    if (!_coinTemplate) {
        Log::Warning("CoinsManager has no coin template");
        return nullptr;
    }
    // Being a child of the manager is what lets CoinsInScene find the coin.
    SceneObject& copy =
        Instantiate(*_coinTemplate, _spawnStartPosition, glm::identity<glm::quat>(), &Object());
    return copy.GetComponent<Coin>();
}

SceneObject* CoinsManager::GetPoint() {
    // Spots removed from the scene are passed over.
    while (!_currentPoints.empty()) {
        const int index = Random::Range(EngineOf(*this), 0, static_cast<int>(_currentPoints.size()));
        Handle<SceneObject> point = _currentPoints[static_cast<std::size_t>(index)];
        _currentPoints.erase(_currentPoints.begin() + index);
        if (point) return point.Get();
    }
    return nullptr;
}

void CoinsManager::DonateToScore(int /*count*/) {
    if (Score* score = Score::Instance(EngineOf(*this))) score->AddScoreValue(CoinValue);
    Audio::PlayEffect(EngineOf(*this), Sounds::CoinPaid);
    if (_firstScoreDonate) return;
    BroadcastEvent<CoinsDonatedEvent>(EngineOf(*this));
    _firstScoreDonate = true;
    // Later payments don't extend the latch: after an event at 0 s, a payment at 9 s raises none
    // and one at 11 s raises it again.
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this, [this] { _firstScoreDonate = false; }, LatchDuration));
}

}  // namespace boltsquad
