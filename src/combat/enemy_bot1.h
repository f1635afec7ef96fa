#pragma once
// The enemy bot: one behaviour for every enemy kind. Activated by its group, it grows to full
// size, switches its guns on and hops between its move points. Its own health picks its tactic
// at the end of each hop: hop on; retreat to its retreat point and stay (23 < health < 37); or,
// guns upgraded and animation doubled, rush to its attack point and stay (17 < health <= 23).
// The bands are absolute health, not fractions of the maximum. A bullet hit makes it flinch and
// pauses its guns for a second; death switches it off, reports to the wave manager and removes
// its holder (the bot's parent) 1.2 s later.
#include <vector>

#include <glm/vec3.hpp>

#include "combat/damage_indicator.h"
#include "combat/damageable.h"
#include "combat/enemy_bot_base.h"
#include "combat/health_bar.h"
#include "combat/punch_scale.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/ui_image.h"

namespace boltsquad {

class EnemyBot1 : public ComponentOf<EnemyBot1, EnemyBotBase>, public IDamageable {
public:
    EnemyBot1() = default;
    EnemyBot1(const EnemyBot1&) = default;

    // The health bands of the tactic (exclusive bounds).
    static constexpr float RetreatAbove = 23;
    static constexpr float RetreatBelow = 37;
    static constexpr float AttackAbove = 17;
    static constexpr float AttackBelow = 25;
    static constexpr float RushDuration = 1;
    static constexpr float RetreatShare = 0.7f;  // of a hop's duration
    static constexpr float GrowDuration = 1;
    static constexpr float FullSizeCheck = 1.5f;
    static constexpr float FlinchRecovery = 1;
    static constexpr float RecoveredLayerWeight = 0.7f;
    static constexpr float HolderRemoval = 1.2f;

    const boltsquad::Team& Team() const override { return _team; }
    boltsquad::DamageableType DamageableType() const override { return _damageableType; }
    BaseEnemyState State() const { return _state; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void Activate() override;
    void Die() override;
    // A bullet's hit: health, a flinch, guns paused for a second.
    void ApplyDamage(float damage) override;
    // A beam's hit in one frame: health and the hit effect at the point; no flinch.
    void ApplyDamage(float damage, glm::vec3 hitPoint) override;

    // ---- The tactic, driven by the bot itself at the end of each hop or rush
    virtual void SelectState();
    virtual void MoveToAttack();
    virtual void Attack() {}
    virtual void Retreat();

    // ---- Authoring (templates, group files and tests)
    void SetState(BaseEnemyState state) { _state = state; }
    void SetAnimationSpeed(float speed) { _animationSpeed = speed; }
    void SetRoot(SceneObject* root) { _root = root; }
    void SetHealthBar(Image* fill, HealthBar* bar) {
        _healthBar = fill;
        _healthBar1 = bar;
    }
    void SetHitEffect(ParticleEffect* effect) { _onHitVFX = effect; }
    void SetPunchScale(PunchScale punch) { _punchScale = punch; }
    void SetDamageIndicator(DamageIndicator* indicator) { _damageIndicator = indicator; }
    void SetDamageableType(boltsquad::DamageableType type) { _damageableType = type; }
    void AddMovePoint(SceneObject& point) { _movePoints.emplace_back(&point); }
    void SetAttackPoint(SceneObject* point) { _attackPoint = point; }
    void SetRetreatPoint(SceneObject* point) { _retreatPoint = point; }

    SceneObject* Root() const { return _root.Get(); }
    Image* HealthFill() const { return _healthBar.Get(); }
    ParticleEffect* HitEffect() const { return _onHitVFX.Get(); }
    const std::vector<Handle<SceneObject>>& MovePoints() const { return _movePoints; }
    SceneObject* AttackPoint() const { return _attackPoint.Get(); }
    SceneObject* RetreatPoint() const { return _retreatPoint.Get(); }

protected:
    // One hop to a move point chosen at random; the tactic is chosen again when it lands.
    void Move() override;
    // Steps 1 and 2 shared by both kinds of hit: the health and its display.
    void LoseHealth(float damage);
    // The scale punch and, when there is one, the colour flash.
    void ShowHit();

    Handle<SceneObject> _root;
    Handle<Image> _healthBar;
    Handle<HealthBar> _healthBar1;
    Handle<ParticleEffect> _onHitVFX;
    BaseEnemyState _state = BaseEnemyState::Move;
    float _animationSpeed = 1;
    PunchScale _punchScale;
    Handle<DamageIndicator> _damageIndicator;
    boltsquad::DamageableType _damageableType = boltsquad::DamageableType::Bot;
    std::vector<Handle<SceneObject>> _movePoints;
    Handle<SceneObject> _attackPoint;
    Handle<SceneObject> _retreatPoint;

private:
    bool _reportedNoPoints = false;
    bool _activated = false;
};

}  // namespace boltsquad
