/*
 * Plays the engine's sounds through functions on the page. A clip is turned into samples and
 * handed over on its first play, and later plays name it only. The uploaded names are shared by
 * effects and music, so two clips with one name would both sound as the first.
 */
#include "backend/web_audio.h"

#include <vector>

#include "engine/core/log.h"

// The page's side, in web/library.js.
extern "C" {
void boltsquad_audio_open(int voices);
void boltsquad_audio_add_clip(const char* name, const float* samples, int count, int rate, float volume);
void boltsquad_audio_play_effect(const char* name);
void boltsquad_audio_play_music(const char* name);
void boltsquad_audio_stop_music();
void boltsquad_audio_group_volume(int group, float volume);
}

namespace boltsquad {

WebAudio::WebAudio(Engine& engine) : _engine(engine) {
    boltsquad_audio_open(EffectVoices);
    Audio::SetSink(_engine, this);
}

// The engine lets go of the sink before the music stops, so it is not left pointing at a destroyed
// object.
WebAudio::~WebAudio() {
    Audio::SetSink(_engine, nullptr);
    boltsquad_audio_stop_music();
}

bool WebAudio::Upload(const AudioClip& clip) {
    if (_uploaded.count(clip.Name)) return true;
    if (!clip.Recipe) return false;
    const std::vector<float> samples = clip.Recipe(SampleRate);
    if (samples.empty()) {
        Log::Warning("audio: the sound " + clip.Name + " has no samples");
        return false;
    }
    boltsquad_audio_add_clip(clip.Name.c_str(), samples.data(), static_cast<int>(samples.size()), SampleRate,
                             clip.Volume);
    // Recorded only after the hand-over, so a clip without samples is tried again next time.
    _uploaded.insert(clip.Name);
    return true;
}

void WebAudio::PlayEffect(const AudioClip& clip) {
    if (Upload(clip)) boltsquad_audio_play_effect(clip.Name.c_str());
}

void WebAudio::PlayMusic(const AudioClip& clip) {
    if (Upload(clip)) boltsquad_audio_play_music(clip.Name.c_str());
    else StopMusic();
}

void WebAudio::StopMusic() { boltsquad_audio_stop_music(); }

void WebAudio::SetGroupVolume(AudioGroup group, float volume) {
    boltsquad_audio_group_volume(static_cast<int>(group), volume);
}

}  // namespace boltsquad
