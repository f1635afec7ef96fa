/*
 * Repeating timers call Fire from the first frame on; shots due while firing is off are skipped,
 * not saved up, and a failed spawn gives neither recoil nor sound.
 */
#include "combat/gun1.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"

namespace boltsquad {

void Gun1::StartStream() { InvokeRepeating(&Gun1::Fire, _startFireDelay, _coolDownTime); }

void Gun1::OnFirstFrame() { StartStream(); }

void Gun1::Fire() {
    if (!_canFire) return;
    if (!SpawnBullet()) return;
    _recoil.Kick();
    Audio::PlayEffect(EngineOf(*this), Sounds::ShotMachineGun);
}

void Gun1::Upgrade() {
    StartStream();
    _coolDownTime *= 0.5f;
}

}  // namespace boltsquad
