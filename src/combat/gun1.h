#pragma once
// The machine gun: a bullet on a fixed repeating schedule. Each upgrade adds a further stream
// of shots at the current cool-down and then halves it, so streams pile up: upgraded n times
// after its first frame it fires 2^n shots per original cool-down, and 2^(n+1) - 1 when the
// upgrades came first (a squad rebuilt from a save).
#include "combat/gun_base.h"

namespace boltsquad {

class Gun1 : public ComponentOf<Gun1, GunBase> {
public:
    Gun1() = default;

    void OnFirstFrame() override;
    void Fire() override;
    void Upgrade() override;

    // ---- Authoring (templates and tests)
    void SetRecoil(SceneObject* rigTarget, SceneObject* recoilPoint) {
        _recoil.RigTarget = rigTarget;
        _recoil.RecoilPoint = recoilPoint;
    }
    SceneObject* RigTarget() const { return _recoil.RigTarget.Get(); }

private:
    void StartStream();
    GunRecoil _recoil;
};

}  // namespace boltsquad
