#pragma once
// The audio service: sound effects and music. Clips are registered by name with their group,
// their length, a cap on how many of them may sound at once, and a recipe that makes their
// samples, which only a device that plays them asks for. Each group (effects, music) has its own
// volume and mute. An effect started while its cap is full is dropped, so many guns firing
// together never turn into noise. Every effect that starts is recorded (headless runs, tests and
// the scripted dump read what would have played); a sink, set by the window backend, plays it.
#include <functional>
#include <string>
#include <vector>

namespace boltsquad {

enum class AudioGroup { Effects = 0, Music = 1 };

// A clip's samples: mono, floats in [-1, 1], at the rate asked for.
using AudioRecipe = std::function<std::vector<float>(int sampleRate)>;

struct AudioClip {
    std::string Name;
    AudioGroup Group = AudioGroup::Effects;
    float Seconds = 0.2f;  // how long one voice of it sounds (music: one turn of its loop)
    int MaxVoices = 4;     // at most this many voices of the clip at once
    float Volume = 1;      // the clip's own volume, under its group's
    AudioRecipe Recipe;
};

// What plays the sound: the window backend's mixer.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void PlayEffect(const AudioClip& clip) = 0;
    // Loops the clip until another music or StopMusic.
    virtual void PlayMusic(const AudioClip& clip) = 0;
    virtual void StopMusic() = 0;
    // The group's volume as it should sound now (0 when muted).
    virtual void SetGroupVolume(AudioGroup group, float volume) = 0;
};

class Audio {
public:
    // A clip of the same name replaces the one registered before.
    static void RegisterClip(AudioClip clip);
    static const AudioClip* FindClip(const std::string& name);
    static std::vector<const AudioClip*> Clips();

    // Starts an effect; false (nothing recorded, nothing played) when the effects group is
    // muted, the clip is unknown (a warning, once a name) or its voices are all sounding.
    static bool PlayEffect(const std::string& name);
    // Loops a music clip; the same music again goes on playing. A muted music group keeps the
    // choice, so unmuting plays it.
    static void PlayMusic(const std::string& name);
    static void StopMusic();
    static const std::string& CurrentMusic();

    static void SetGroupVolume(AudioGroup group, float volume);  // clamped to [0, 1]
    static float GroupVolume(AudioGroup group);
    static void SetGroupMuted(AudioGroup group, bool muted);
    static bool GroupMuted(AudioGroup group);

    // The effects started, oldest first, since the last ClearStarted.
    static const std::vector<std::string>& Started();
    static void ClearStarted();

    // The sink that plays (null: recorded only). Setting one hands it the music and volumes.
    static void SetSink(AudioSink* sink);
    // Forgets the voices that are sounding (a new run).
    static void ResetVoices();
};

}  // namespace boltsquad
