#pragma once
// The beam gun: timed bursts separated by pauses, counted with the frame time. During a burst
// the beam is a ray from the gun along its own forward axis (the squad's lasers face +z, the
// enemies' face the squad) on the beam's layers; the first collider it meets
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
    // Off for good, and the beam is hidden rather than frozen where it was.
    void Silence() override;

    float CurrentFireTime() const { return _currentFireTime; }
    float CurrentCoolDown() const { return _currentCoolDown; }
    float FireTime() const { return _fireTime; }
    float Range() const { return _range; }
    std::uint32_t BeamLayers() const { return _layerMask; }
    LineRenderer* Beam() const { return _lineRenderer.Get(); }

    // ---- Authoring (templates and tests)
    void SetTeam(boltsquad::Team team) { _team = team; }
    void SetDamage(float damagePerSecond) { _damage = damagePerSecond; }
    void SetFireTime(float seconds) { _fireTime = seconds; }
    void SetRange(float range) { _range = range; }
    // The layers the ray tests; an enemy's beam looks for the squad's hit volumes.
    void SetBeamLayers(std::uint32_t mask) { _layerMask = mask; }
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
    std::uint32_t _layerMask = BeamLayerMask;
};

}  // namespace boltsquad
