/*
 * Keeps the leader's health as one value spread over a row of bar segments. Creation makes the
 * leader known to the rest of the game, and enabling and disabling pair up the coin event's
 * subscription. ApplyDamage drains the last segment; at zero it either trades a segment and a
 * squad fighter for full health or calls Die. Whatever resizes the body must also renew the
 * punch's rest scale, because each hit snaps the body to it.
 */
#include "combat/player_general_bot.h"

#include "combat/battle_outcome.h"
#include "combat/combat_roles.h"
#include "engine/core/haptics.h"
#include "engine/core/log.h"
#include "progress/events_name.h"

namespace boltsquad {

void PlayerGeneralBot::OnCreate() {
    if (IsLeader()) {
        EngineOf(*this).System<SquadMemory>().Leader = this;
        if (auto* listener = FindRole<ISquadLeaderListener>(EngineOf(*this))) listener->SetPlayerBot(*this);
    }
    MakeRecord();
    // The rest scale starts at zero, so without this the first hit would collapse the body.
    if (_body) _punchScale.SetupDefaultScale(_body->LocalScale());
}

void PlayerGeneralBot::UpgradeBot(int toLevel) {
    PlayerBot::UpgradeBot(toLevel);
    if (_body) _punchScale.SetupDefaultScale(_body->LocalScale());
}

void PlayerGeneralBot::OnEnable() {
    PlayerBot::OnEnable();
    ListenEvent<CoinsDonatedEvent>(EngineOf(*this),
                                   Delegate<void()>::Bind(this, &PlayerGeneralBot::OnCoinDonate));
}

void PlayerGeneralBot::OnDisable() {
    PlayerBot::OnDisable();
    StopListeningEvent<CoinsDonatedEvent>(EngineOf(*this),
                                          Delegate<void()>::Bind(this, &PlayerGeneralBot::OnCoinDonate));
}

void PlayerGeneralBot::OnStage2() {
    PlayerBot::OnStage2();
    if (_capsuleCollider) _capsuleCollider->SetEnabled(true);
}

void PlayerGeneralBot::OnCoinDonate() {
    if (_onCoinsDonateVFX) _onCoinsDonateVFX->Play();
}

void PlayerGeneralBot::ApplyDamage(float damage) {
    // A fallen leader is only waiting for its object to go, and a battle with an outcome is
    // over: late hits (bullets still in flight after a win) change nothing.
    if (!IsLeader() || _died || BattleOutcome::Decided(EngineOf(*this))) return;
    _health -= damage;
    if (_body) _punchScale.AnimatePunchWithReset(*_body);
    Haptics::Vibrate(EngineOf(*this));
    if (_damageIndicator) _damageIndicator->DoIndicateDamage();
    if (_health <= 0) {
        // With one segment or none left there is nothing to trade. Otherwise damage past zero is
        // dropped: at 10 of 100 health, a hit of 250 costs one segment and leaves 100.
        if (_healthBars.size() < 2) {
            Die();
            return;
        }
        RemoveHealthBarElement();
        _health = _maxhealth;
        if (auto* roster = FindRole<ISquadRoster>(EngineOf(*this))) roster->DestroyWeakBot();
    }
    if (!_healthBars.empty() && _healthBars.back()) _healthBars.back()->SetFillAmount(_health / _maxhealth);
}

void PlayerGeneralBot::AddHealthBarElement() {
    if (!IsLeader()) return;
    if (!_healthBarTemplate) {
        Log::Warning("Leader " + Object().Name() + " has no health bar segment template");
        return;
    }
    SceneObject& segment = Instantiate(EngineOf(*this), *_healthBarTemplate, _healthBarParent.Get());
    _healthBars.emplace_back(segment.GetComponent<Image>());
}

void PlayerGeneralBot::RemoveHealthBarElement() {
    if (_healthBars.empty()) return;
    // Copied before the erase, which would invalidate a reference to the front element.
    Handle<Image> first = _healthBars.front();
    _healthBars.erase(_healthBars.begin());
    if (first) Destroy(first->Object());
}

}  // namespace boltsquad
