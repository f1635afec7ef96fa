/*
 * Fires on a repeating timer, with recoil and sound only when a bullet was spawned.
 */
#include "combat/shot_gun.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"

namespace boltsquad {

void ShotGun::OnFirstFrame() { InvokeRepeating(&ShotGun::Fire, _coolDownTime, _coolDownTime); }

void ShotGun::Fire() {
    if (!_canFire) return;
    if (!SpawnBullet()) return;
    _recoil.Kick();
    Audio::PlayEffect(EngineOf(*this), Sounds::ShotShotgun);
}

}  // namespace boltsquad
