#include "combat/enemy_bot1.h"

#include "combat/enemy_bots_manager.h"
#include "core/component_extensions.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"

namespace boltsquad {

void EnemyBot1::OnCreate() {
    // Set before any hit can come: a group's bots are activated, and may be hit, before their
    // first frame.
    _punchScale.SetupDefaultScale(glm::vec3(1));
}

void EnemyBot1::OnFirstFrame() {
    // A bot activated before its first frame (as its group brings it) has its full health from
    // the activation; a hit taken since stays taken.
    const float health = _health;
    EnemyBotBase::OnFirstFrame();
    if (_activated) _health = health;
}

void EnemyBot1::Activate() {
    for (const auto& collider : _colliders) {
        if (collider) collider->SetEnabled(true);
        else Log::Info("collider = null");
    }
    SceneObject& self = Object();
    Handle<SceneObject> target = &self;
    ScaleTo(self, glm::vec3(1), GrowDuration)->SetEase(Ease::Linear).OnComplete([target] {
        if (target) target->SetLocalScale(glm::vec3(1));
    });
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this, [this] { Object().SetLocalScale(glm::vec3(1)); }, FullSizeCheck));

    _died = false;
    _activated = true;
    if (_onActivateParticle) _onActivateParticle->Play();
    if (_root) _root->SetActive(true);
    if (_animator) _animator->SetSpeed(_animationSpeed);
    for (const auto& gun : _guns)
        if (gun) gun->Activate();
    _health = _maxhealth;
    if (_healthBar) _healthBar->SetFillAmount(1);
    Move();
}

void EnemyBot1::Move() {
    if (_movePoints.empty()) {
        // Without points the bot stands where it is; choosing again at once would never end.
        if (!_reportedNoPoints) Log::Warning("Enemy " + Object().Name() + " has no move points");
        _reportedNoPoints = true;
        return;
    }
    const int index = Random::Range(EngineOf(*this), 0, static_cast<int>(_movePoints.size()));
    SceneObject* point = _movePoints[static_cast<std::size_t>(index)].Get();
    const glm::vec3 to = point ? point->Position() : Object().Position();
    MoveTo(Object(), to, _hopDuration)->OnComplete([this] { SelectState(); });
}

void EnemyBot1::SelectState() {
    // The bands are tested only in Move, so a bot that has chosen does not choose again. At health
    // 24 both bands match and Retreat, tested first, wins; at 20 the bot rushes; at 10 it is below
    // both and hops on.
    if (_state == BaseEnemyState::Move && _health > RetreatAbove && _health < RetreatBelow)
        _state = BaseEnemyState::Retreat;
    else if (_state == BaseEnemyState::Move && _health > AttackAbove && _health < AttackBelow)
        _state = BaseEnemyState::MoveToAttack;
    switch (_state) {
        case BaseEnemyState::Move: Move(); return;
        case BaseEnemyState::MoveToAttack:
            for (const auto& gun : _guns)
                if (gun) gun->Upgrade();
            if (_animator) _animator->SetSpeed(_animator->Speed() * 2);
            MoveToAttack();
            return;
        case BaseEnemyState::Attack: Attack(); return;
        case BaseEnemyState::Retreat: Retreat(); return;
    }
}

void EnemyBot1::MoveToAttack() {
    const glm::vec3 to = _attackPoint ? _attackPoint->Position() : Object().Position();
    MoveTo(Object(), to, RushDuration)->OnComplete([this] {
        // The state must change before SelectState runs, or the bot would upgrade its guns, double
        // its animation speed and rush again after every rush.
        _state = BaseEnemyState::Attack;
        SelectState();
    });
}

void EnemyBot1::Retreat() {
    const glm::vec3 to = _retreatPoint ? _retreatPoint->Position() : Object().Position();
    // No completion callback, so the chain stops and the bot stays. With a hop of 3 s the way back
    // takes 0.7 * 3 = 2.1 s.
    MoveTo(Object(), to, RetreatShare * _hopDuration);
}

void EnemyBot1::LoseHealth(float damage) {
    _health -= damage;
    if (_healthBar1) _healthBar1->SetFillAmount(_health / _maxhealth);
}

void EnemyBot1::ShowHit() {
    _punchScale.AnimatePunchWithReset(Object());
    if (_damageIndicator) _damageIndicator->DoIndicateDamage();
}

void EnemyBot1::ApplyDamage(float damage) {
    LoseHealth(damage);
    if (_health <= 0) {
        Die();
        return;
    }
    if (_animator) {
        _animator->SetTrigger("Damaged");
        _animator->SetLayerWeight(1, 0);
    }
    ShowHit();
    for (const auto& gun : _guns)
        if (gun) gun->InActive();
    // Each hit schedules its own recovery.
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this,
        [this] {
            // A recovery due after the bot's death would bring its guns back.
            if (_died) return;
            if (_animator) _animator->SetLayerWeight(1, RecoveredLayerWeight);
            for (const auto& gun : _guns)
                if (gun) gun->Activate();
        },
        FlinchRecovery));
}

void EnemyBot1::ApplyDamage(float damage, glm::vec3 hitPoint) {
    LoseHealth(damage);
    if (_onHitVFX) _onHitVFX->Object().SetPosition(hitPoint);
    if (_health <= 0) Die();
    else if (_onHitVFX) _onHitVFX->Play();
}

void EnemyBot1::Die() {
    if (_died) return;
    for (const auto& collider : _colliders)
        if (collider) collider->SetEnabled(false);
    _died = true;
    Audio::PlayEffect(EngineOf(*this), Sounds::EnemyDeath);
    Inactive();
    if (_onDieParticle) _onDieParticle->Play();
    if (_healthBar)
        if (SceneObject* holder = _healthBar->Object().Parent()) holder->SetActive(false);
    if (EnemyBotsManager* waves = EnemyBotsManager::Instance(EngineOf(*this))) waves->BotDied(*this);
    if (_animator) {
        _animator->SetTrigger("Die");
        _animator->SetLayerWeight(1, 0);
    }
    // Silenced for good, not only switched off: the guns' own start-up and a flinch's recovery
    // may still be pending, and either would switch them on again before the holder goes.
    StandDown();
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this,
        [this] {
            SceneObject* holder = Object().Parent();
            boltsquad::Destroy(holder ? *holder : Object());
        },
        HolderRemoval));
}

}  // namespace boltsquad
