#pragma once
// The audio service: sound effects and music. Clips are registered by name with their group,
// their length, a cap on how many of them may sound at once, and a recipe that makes their
// samples, which only a device that plays them asks for. Each group (effects, music) has its own
// volume and mute. An effect started while its cap is full is dropped, so many guns firing
// together never turn into noise. Every effect that starts is recorded (headless runs, tests and
// the scripted dump read what would have played); a sink, set by the window backend, plays it.
//
// The clips are the process's, registered once at start; what is playing (voices, the effects
// started, the music, the groups' volumes and mutes, the sink) is each engine's own, so games
// side by side never hear each other's voices.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"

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

// What an engine's audio is doing (a system of the engine).
class AudioState : public EngineSystem {
public:
    std::map<std::string, std::vector<double>> VoiceEnds;  // per effect, when its voices fall silent
    std::set<std::string> Warned;
    std::vector<std::string> Started;
    std::string Music;
    float Volume[2] = {1, 1};
    bool Muted[2] = {false, false};
    AudioSink* Sink = nullptr;
};

class Audio {
public:
    // A clip of the same name replaces the one registered before. Clips are registered at start,
    // before games run side by side.
    static void RegisterClip(AudioClip clip);
    static const AudioClip* FindClip(const std::string& name);
    static std::vector<const AudioClip*> Clips();

    // ---- An engine's sound

    // Starts an effect; false (nothing recorded, nothing played) when the effects group is
    // muted, the clip is unknown (a warning, once a name) or its voices are all sounding.
    static bool PlayEffect(Engine& engine, const std::string& name);
    // Loops a music clip; the same music again goes on playing. A muted music group keeps the
    // choice, so unmuting plays it.
    static void PlayMusic(Engine& engine, const std::string& name);
    static void StopMusic(Engine& engine);
    static const std::string& CurrentMusic(Engine& engine);

    static void SetGroupVolume(Engine& engine, AudioGroup group, float volume);  // clamped to [0, 1]
    static float GroupVolume(Engine& engine, AudioGroup group);
    static void SetGroupMuted(Engine& engine, AudioGroup group, bool muted);
    static bool GroupMuted(Engine& engine, AudioGroup group);

    // The effects started, oldest first, since the last ClearStarted.
    static const std::vector<std::string>& Started(Engine& engine);
    static void ClearStarted(Engine& engine);

    // The sink that plays the engine's sound (null: recorded only). Setting one hands it the
    // music and volumes.
    static void SetSink(Engine& engine, AudioSink* sink);
};

}  // namespace boltsquad
