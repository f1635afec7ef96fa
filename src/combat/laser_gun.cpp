/*
 * Fire runs every frame and is either waiting out a pause or working a burst, told apart by
 * whether burst time is left. Both timers start at zero, so the first frame with firing on begins
 * a burst. While firing is off neither timer moves.
 */
#include "combat/laser_gun.h"

#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"

namespace boltsquad {

void LaserGun::SetBeamEnd(glm::vec3 end) {
    LineRenderer& beam = *_lineRenderer;
    if (beam.PositionCount() < 2) beam.SetPositionCount(2);
    beam.SetPosition(beam.PositionCount() - 1, end);
}

void LaserGun::Fire() {
    if (!_canFire) return;
    const float dt = Time::DeltaTime(EngineOf(*this));
    if (_currentFireTime <= 0) {
        _currentCoolDown -= dt;
        if (_currentCoolDown > 0) return;
        // This frame only lights the beam; the ray and its damage start with the next one.
        _currentFireTime = _fireTime;
        if (_lineRenderer) _lineRenderer->Visible = true;
        Audio::PlayEffect(EngineOf(*this), Sounds::ShotBeam);
        return;
    }

    const glm::vec3 origin = Object().Position();
    if (_lineRenderer) {
        if (_lineRenderer->PositionCount() < 2) _lineRenderer->SetPositionCount(2);
        _lineRenderer->SetPosition(0, origin);
    }
    if (_laserStartVFX) _laserStartVFX->Play();

    const glm::vec3 forward = Object().Forward();
    glm::vec3 end = origin + forward * _range;
    if (auto hit = Physics::Raycast(EngineOf(*this), origin, forward, _range, _layerMask);
        hit && hit->Object) {
        if (IDamageable* target = DamageTarget(*hit->Object, _team.TeamIndex(), WeaponKind::Beam)) {
            end = hit->Point;
            // Scaled by frame time: 10 per second over a 0.02 s frame deals 0.2.
            target->ApplyDamage(_damage * dt, hit->Point);
        }
    }
    if (_lineRenderer) SetBeamEnd(end);

    _currentFireTime -= dt;
    if (_currentFireTime <= 0) {
        _currentCoolDown = _coolDownTime;
        if (_lineRenderer) _lineRenderer->Visible = false;
    }
}

void LaserGun::Silence() {
    GunBase::Silence();
    // Fire returns early from now on, so nothing later would hide the beam.
    if (_lineRenderer) _lineRenderer->Visible = false;
}

void LaserGun::Upgrade() {
    // A pause already running keeps its old length; the halved one applies after the next burst.
    _coolDownTime *= 0.5f;
    _damage *= 1.2f;
}

}  // namespace boltsquad
