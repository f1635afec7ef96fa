#include "combat/shot_gun.h"

namespace boltsquad {

void ShotGun::OnFirstFrame() { InvokeRepeating(&ShotGun::Fire, _coolDownTime, _coolDownTime); }

void ShotGun::Fire() {
    if (!_canFire) return;
    if (SpawnBullet()) _recoil.Kick();
}

}  // namespace boltsquad
