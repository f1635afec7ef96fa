#pragma once
// The squad's and the enemies' projectile: it flies straight along its own forward axis,
// damages the first hostile damageable it touches, hands its effects off and removes itself.
// It is damageable itself, so hostile bullets that touch shoot each other down.
//
// An unspent bullet is removed when its lifetime is over: nothing reads an expired bullet, and
// keeping it would grow the scene by every miss of a long battle.
#include <string_view>

#include <glm/vec3.hpp>

#include "combat/bullet_base.h"
#include "combat/damageable.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class Bullet1 : public ComponentOf<Bullet1, BulletBase>, public IDamageable {
public:
    Bullet1() = default;
    Bullet1(const Bullet1&) = default;

    const boltsquad::Team& Team() const override { return _team; }
    boltsquad::DamageableType DamageableType() const override { return _damageableType; }
    // A hostile bullet's hit: this bullet is destroyed outright, without effects.
    void ApplyDamage(float damage) override;
    // Beams never affect bullets.
    void ApplyDamage(float damage, glm::vec3 hitPoint) override;

    void OnFirstFrame() override;
    void OnFrame() override;
    void Move() override;
    void OnTriggerBegin(Collider& other) override;

    float LifeTime() const { return _lifeTime; }
    SceneObject* ProjectileParticle() const { return _projectileParticle.Get(); }
    SceneObject* MuzzleParticle() const { return _muzzleParticle.Get(); }

    // Effects whose object name holds this are detached on impact and fade out on their own.
    static constexpr std::string_view TrailMark = "Trail";
    static constexpr float TrailLinger = 2.0f;
    static constexpr float MuzzleLinger = 1.5f;
    static constexpr float ProjectileLinger = 3.0f;
    static constexpr float ImpactLinger = 3.5f;

    // ---- Authoring (templates and tests)
    void SetLifeTime(float seconds) { _lifeTime = seconds; }
    void SetRoot(SceneObject* body) { _root = body; }
    void SetImpactParticle(const SceneObject* effectTemplate) {
        _impactParticle = const_cast<SceneObject*>(effectTemplate);
    }
    void SetProjectileParticle(const SceneObject* effectTemplate) {
        _projectileParticleTemplate = const_cast<SceneObject*>(effectTemplate);
    }
    void SetMuzzleParticle(const SceneObject* effectTemplate) {
        _muzzleParticle = const_cast<SceneObject*>(effectTemplate);
    }
    void SetDamageableType(boltsquad::DamageableType type) { _damageableType = type; }

private:
    void HandOffEffects();

    float _lifeTime = 7;
    Handle<SceneObject> _root;
    Handle<SceneObject> _impactParticle;
    Handle<SceneObject> _projectileParticleTemplate;
    // The muzzle template until the first frame, the spawned muzzle effect afterwards.
    Handle<SceneObject> _muzzleParticle;
    Handle<SceneObject> _projectileParticle;
    boltsquad::DamageableType _damageableType = boltsquad::DamageableType::Bot;
};

}  // namespace boltsquad
