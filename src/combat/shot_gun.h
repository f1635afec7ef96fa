#pragma once
// The shotgun: a heavy bullet on one repeating schedule of its cool-down, started on its first
// frame. Upgrades halve the cool-down, which the schedule reads only when it starts: upgrades of
// a rebuilt squad (made before the first frame) speed it up, later merges do not.
#include "combat/gun_base.h"

namespace boltsquad {

class ShotGun : public ComponentOf<ShotGun, GunBase> {
public:
    ShotGun() = default;

    void OnFirstFrame() override;
    void Fire() override;
    void Upgrade() override { _coolDownTime *= 0.5f; }

    // ---- Authoring (templates and tests)
    void SetRecoil(SceneObject* rigTarget, SceneObject* recoilPoint) {
        _recoil.RigTarget = rigTarget;
        _recoil.RecoilPoint = recoilPoint;
    }

private:
    GunRecoil _recoil;
};

}  // namespace boltsquad
