#include "combat/gun_base.h"

#include "core/component_extensions.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "progress/events_name.h"

namespace boltsquad {

void GunRecoil::Kick() {
    SceneObject* rig = RigTarget.Get();
    if (!rig || !RecoilPoint) return;
    if (!_rest) _rest = rig->LocalPosition();
    KillTweens(*rig);
    Handle<SceneObject> target = rig;
    const glm::vec3 rest = *_rest;
    LocalMoveTo(*rig, RecoilPoint->LocalPosition(), KickDuration)->OnComplete([target, rest] {
        if (target) LocalMoveTo(*target, rest, KickDuration);
    });
}

bool GunBase::SpawnBullet() {
    if (!_bulletTemplate) {
        if (!_reportedMissingBullet) Log::Warning("Gun " + Object().Name() + " has no bullet template");
        _reportedMissingBullet = true;
        return false;
    }
    const glm::vec3 muzzle = _bulletStartPoint ? _bulletStartPoint->Position() : Object().Position();
    Instantiate(*_bulletTemplate, muzzle, Object().Rotation());
    return true;
}

void GunBase::OnEnable() { ListenEvent<BattleStartEvent>(Delegate<void()>::Bind(this, &GunBase::Activate)); }

void GunBase::OnDisable() {
    StopListeningEvent<BattleStartEvent>(Delegate<void()>::Bind(this, &GunBase::Activate));
}

void GunBase::Activate() {
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this, [this] { _canFire = true; }, ActivationDelay));
}

void GunBase::InActive() { _canFire = false; }

}  // namespace boltsquad
