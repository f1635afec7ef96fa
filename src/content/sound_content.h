#pragma once
// The game's sounds, made here rather than recorded: each effect and music loop is a recipe of
// oscillators, noise and envelopes that the audio service turns into samples when a device
// first plays it, registered under the names of core/sound_names.h.
namespace boltsquad {

void RegisterSounds();

}  // namespace boltsquad
