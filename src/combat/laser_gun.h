#pragma once
// The beam gun: timed bursts separated by pauses, counted with the frame time. During a burst
// the beam is a ray from the gun along world +z on the beam layers; the first collider it meets
// decides: a hostile damageable takes the damage per second of contact, anything else (a friend,
// an obstacle) takes nothing and the beam is drawn at full length. Switched off mid-burst, the
// beam freezes as it was and resumes with the burst time it had left.
#include <cstdint>

#include "combat/damageable.h"
#include "combat/gun_base.h"
#include "combat/team.h"
#include "core/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"

namespace boltsquad {

class LaserGun : public ComponentOf<LaserGun, GunBase>, public IHaveTeam, public IDamageDealer {
public:
    LaserGun() = default;

    const boltsquad::Team& Team() const override { return _team; }
    float Damage() const override { return _damage; }

    void OnFrame() override { Fire(); }
    void Fire() override;
    // Halves the pause and raises the damage by a fifth.
    void Upgrade() override;

    float CurrentFireTime() const { return _currentFireTime; }
    float CurrentCoolDown() const { return _currentCoolDown; }
    float FireTime() const { return _fireTime; }
    float Range() const { return _range; }
    LineRenderer* Beam() const { return _lineRenderer.Get(); }

    // ---- Authoring (templates and tests)
    void SetTeam(boltsquad::Team team) { _team = team; }
    void SetDamage(float damagePerSecond) { _damage = damagePerSecond; }
    void SetFireTime(float seconds) { _fireTime = seconds; }
    void SetRange(float range) { _range = range; }
    void SetBeam(LineRenderer* line) { _lineRenderer = line; }
    void SetStartEffect(ParticleEffect* effect) { _laserStartVFX = effect; }

private:
    void SetBeamEnd(glm::vec3 end);

    Handle<LineRenderer> _lineRenderer;
    float _fireTime = 1;
    float _range = 100;
    Handle<ParticleEffect> _laserStartVFX;
    float _currentFireTime = 0;
    float _currentCoolDown = 0;
    boltsquad::Team _team;
    float _damage = 0;
};

}  // namespace boltsquad
