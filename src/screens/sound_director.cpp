/*
 * Switches music and plays jingles in answer to battle events. The first frame starts the building
 * loop, the battle event changes the track, and a result ends the music. Subscriptions are paired
 * between OnEnable and OnDisable, so a disabled director leaves the current music as it is.
 */
#include "screens/sound_director.h"

#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "progress/events_name.h"

namespace boltsquad {

void SoundDirector::OnEnable() {
    ListenEvent<BattleStartEvent>(Delegate<void()>::Bind(this, &SoundDirector::OnBattleStart));
    ListenEvent<EventsName::win>(Delegate<void()>::Bind(this, &SoundDirector::OnWin));
    ListenEvent<EventsName::lose>(Delegate<void()>::Bind(this, &SoundDirector::OnLose));
}

void SoundDirector::OnDisable() {
    // Each delegate is built from the same object and method as in OnEnable, to match its
    // subscription.
    StopListeningEvent<BattleStartEvent>(Delegate<void()>::Bind(this, &SoundDirector::OnBattleStart));
    StopListeningEvent<EventsName::win>(Delegate<void()>::Bind(this, &SoundDirector::OnWin));
    StopListeningEvent<EventsName::lose>(Delegate<void()>::Bind(this, &SoundDirector::OnLose));
}

void SoundDirector::OnFirstFrame() { Audio::PlayMusic(Sounds::BuildingMusic); }

void SoundDirector::OnBattleStart() { Audio::PlayMusic(Sounds::BattleMusic); }

void SoundDirector::OnWin() {
    // Nothing here starts music again after a result.
    Audio::StopMusic();
    Audio::PlayEffect(Sounds::Win);
}

void SoundDirector::OnLose() {
    Audio::StopMusic();
    Audio::PlayEffect(Sounds::Lose);
}

}  // namespace boltsquad
