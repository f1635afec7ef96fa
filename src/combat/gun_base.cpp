/*
 * Holds what the guns share: the arm's kick, the copying of bullets and the firing flag. The
 * battle-start event leads to Activate, whose delayed routine sets the flag. Silence outranks
 * both, so _silenced is tested when the delay starts and again when it ends.
 */
#include "combat/gun_base.h"

#include "combat/bullet_base.h"
#include "core/component_extensions.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "progress/events_name.h"

namespace boltsquad {

void GunRecoil::Kick() {
    SceneObject* rig = RigTarget.Get();
    if (!rig || !RecoilPoint) return;
    if (!_rest) _rest = rig->LocalPosition();
    // Stops a kick still under way, whose return leg would otherwise pull against the new one.
    KillTweens(*rig);
    // The rig may be gone when the first leg ends, so the callback holds a handle and tests it.
    Handle<SceneObject> target = rig;
    const glm::vec3 rest = *_rest;
    LocalMoveTo(*rig, RecoilPoint->LocalPosition(), KickDuration)->OnComplete([target, rest] {
        if (target) LocalMoveTo(*target, rest, KickDuration);
    });
}

bool GunBase::SpawnBullet() {
    if (!_bulletTemplate) {
        // Warned once per gun, or a repeating schedule would log at every shot.
        if (!_reportedMissingBullet) Log::Warning("Gun " + Object().Name() + " has no bullet template");
        _reportedMissingBullet = true;
        return false;
    }
    const glm::vec3 muzzle = _bulletStartPoint ? _bulletStartPoint->Position() : Object().Position();
    SceneObject& bullet = Instantiate(EngineOf(*this), *_bulletTemplate, muzzle, Object().Rotation());
    if (_bulletDamage)
        if (auto* projectile = bullet.GetComponent<BulletBase>()) projectile->SetDamage(*_bulletDamage);
    return true;
}

void GunBase::OnEnable() {
    ListenEvent<BattleStartEvent>(EngineOf(*this), Delegate<void()>::Bind(this, &GunBase::Activate));
}

void GunBase::OnDisable() {
    StopListeningEvent<BattleStartEvent>(EngineOf(*this), Delegate<void()>::Bind(this, &GunBase::Activate));
}

void GunBase::Activate() {
    if (_silenced) return;
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this,
        [this] {
            if (!_silenced) _canFire = true;
        },
        ActivationDelay));
}

void GunBase::InActive() { _canFire = false; }

void GunBase::Silence() {
    _silenced = true;
    _canFire = false;
}

}  // namespace boltsquad
