/*
 * Turns battle events into sound, keeping no state of its own: each handler just tells the audio
 * service what to play. The handlers are attached only while the component is enabled, so a
 * disabled director leaves the current music as it is.
 */
#include "screens/sound_director.h"

#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "progress/events_name.h"

namespace boltsquad {

void SoundDirector::OnEnable() {
    ListenEvent<BattleStartEvent>(EngineOf(*this),
                                  Delegate<void()>::Bind(this, &SoundDirector::OnBattleStart));
    ListenEvent<EventsName::win>(EngineOf(*this), Delegate<void()>::Bind(this, &SoundDirector::OnWin));
    ListenEvent<EventsName::lose>(EngineOf(*this), Delegate<void()>::Bind(this, &SoundDirector::OnLose));
}

void SoundDirector::OnDisable() {
    // Each removal binds the same object and method as its counterpart in OnEnable; a listener
    // added there needs its match here, or it would stay attached after disabling.
    StopListeningEvent<BattleStartEvent>(EngineOf(*this),
                                         Delegate<void()>::Bind(this, &SoundDirector::OnBattleStart));
    StopListeningEvent<EventsName::win>(EngineOf(*this), Delegate<void()>::Bind(this, &SoundDirector::OnWin));
    StopListeningEvent<EventsName::lose>(EngineOf(*this),
                                         Delegate<void()>::Bind(this, &SoundDirector::OnLose));
}

void SoundDirector::OnFirstFrame() { Audio::PlayMusic(EngineOf(*this), Sounds::BuildingMusic); }

void SoundDirector::OnBattleStart() { Audio::PlayMusic(EngineOf(*this), Sounds::BattleMusic); }

void SoundDirector::OnWin() {
    // Nothing here resumes the music after the jingle; the next battle start does.
    Audio::StopMusic(EngineOf(*this));
    Audio::PlayEffect(EngineOf(*this), Sounds::Win);
}

void SoundDirector::OnLose() {
    Audio::StopMusic(EngineOf(*this));
    Audio::PlayEffect(EngineOf(*this), Sounds::Lose);
}

}  // namespace boltsquad
