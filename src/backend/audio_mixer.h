#pragma once
// The engine's audio on the sound device through the mixer library: each effect clip becomes a
// chunk, made on first use from its recipe; effects play on a group of mixer channels, music
// loops on the mixer's music stream, and each group's volume is the volume of its channels or of
// the music. Without an audio device the game plays silently, saying so in one log line.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace boltsquad {

class AudioMixer : public AudioSink {
public:
    // The mixer's channels for effects; an effect that finds them all sounding takes the oldest.
    static constexpr int EffectChannels = 24;
    static constexpr int SampleRate = 44100;

    // Opens the device and becomes `engine`'s audio sink; without a device it stays silent.
    explicit AudioMixer(Engine& engine);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool Open() const { return _open; }

    void PlayEffect(const AudioClip& clip) override;
    void PlayMusic(const AudioClip& clip) override;
    void StopMusic() override;
    void SetGroupVolume(AudioGroup group, float volume) override;

    // A clip's samples as a 16-bit mono WAV file in memory.
    static std::vector<unsigned char> EncodeWav(const std::vector<float>& samples, int sampleRate);

private:
    Mix_Chunk* Chunk(const AudioClip& clip);

    Engine& _engine;
    bool _open = false;
    float _musicGroupVolume = 1;
    float _musicClipVolume = 1;
    bool _subsystem = false;
    std::map<std::string, Mix_Chunk*> _chunks;
    Mix_Music* _music = nullptr;
    // Each music clip's file, made once a run; the mixer reads the playing one as it plays.
    std::map<std::string, std::vector<unsigned char>> _musicFiles;
};

}  // namespace boltsquad
