/*
 * Takes a bullet from its first frame to its hit: it sets the lifetime and spawns the trail and
 * muzzle effects, then moves each frame until a trigger finds a target. The hit deals the damage,
 * clears the active and move flags, and gives the effects lifetimes of their own before the bullet
 * is destroyed.
 */
#include "combat/bullet1.h"

#include <glm/gtx/quaternion.hpp>

#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"

namespace boltsquad {

// Qualified because the base's member Destroy would otherwise hide the free function.
void Bullet1::ApplyDamage(float /*damage*/) { boltsquad::Destroy(Object()); }

void Bullet1::ApplyDamage(float /*damage*/, glm::vec3 /*hitPoint*/) {}

void Bullet1::OnFirstFrame() {
    SceneObject& self = Object();
    EngineOf(*this).ExpireAfter(self, _lifeTime);
    if (_projectileParticleTemplate) {
        SceneObject& trail =
            Instantiate(EngineOf(*this), *_projectileParticleTemplate, self.Position(), self.Rotation());
        trail.SetParent(&self, true);
        _projectileParticle = &trail;
    }
    if (_muzzleParticle) {
        SceneObject& muzzle =
            Instantiate(EngineOf(*this), *_muzzleParticle, self.Position(), self.Rotation());
        _muzzleParticle = &muzzle;
        EngineOf(*this).ExpireAfter(muzzle, MuzzleLinger);
    }
}

void Bullet1::OnFrame() {
    if (_isActive) Move();
}

void Bullet1::Move() {
    if (!_canMove) return;
    SceneObject& self = Object();
    // Scaled by the frame time: a speed of 30 covers 0.5 units in a step of 1/60 s.
    self.SetPosition(self.Position() + self.Forward() * (_moveSpeed * Time::DeltaTime(EngineOf(*this))));
}

void Bullet1::OnTriggerBegin(Collider& other) {
    // Spent or shot down already in this step: a bullet is used up by one hit.
    if (!_isActive || Object().IsDestroyPending()) return;
    IDamageable* target = DamageTarget(other.Object(), _team.TeamIndex(), WeaponKind::Bullet);
    // With no target the bullet stays active and flies on through what it touched.
    if (!target) return;
    target->ApplyDamage(_damage);
    Audio::PlayEffect(EngineOf(*this), Sounds::Hit);

    if (_root) _root->SetActive(false);
    _canMove = false;
    _isActive = false;

    SceneObject& self = Object();
    Handle<SceneObject> impact;
    // The rotation takes the effect's up axis onto the flight direction, so an effect authored
    // along +Y points the way the bullet flew.
    if (_impactParticle)
        impact = &Instantiate(EngineOf(*this), *_impactParticle, self.Position(),
                              glm::rotation(glm::vec3(0, 1, 0), self.Forward()));
    // Must come before the bullet is destroyed, while the trails can still be found among its
    // children.
    HandOffEffects();
    // Each handed-off effect is scheduled on its own, so a missing one never leaves the other
    // in the scene for good.
    if (_projectileParticle) EngineOf(*this).ExpireAfter(*_projectileParticle, ProjectileLinger);
    if (impact) EngineOf(*this).ExpireAfter(*impact, ImpactLinger);
    if (!_projectileParticle || !impact) Log::Info("Bullet effects cant destroy");
    boltsquad::Destroy(self);
}

void Bullet1::HandOffEffects() {
    auto effects = Object().GetComponentsInChildren<ParticleEffect>(false);
    // Starts at 1, so the first effect found stays attached whatever its name.
    for (std::size_t i = 1; i < effects.size(); ++i) {
        SceneObject& effect = effects[i]->Object();
        if (effect.Name().find(TrailMark) == std::string::npos) continue;
        effect.SetParent(nullptr, true);
        EngineOf(*this).ExpireAfter(effect, TrailLinger);
    }
}

}  // namespace boltsquad
