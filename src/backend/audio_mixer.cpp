/*
 * Turns clip recipes into WAV files in memory and plays them through SDL_mixer. The constructor
 * registers with the engine as its last step, so a failed open leaves no sink behind, and the
 * destructor withdraws the sink before it frees what the sink plays. Effects are decoded once into
 * chunks kept by clip name, while music is streamed from encoded bytes that have to outlive the
 * stream. Clip volume and group volume are held apart: the mixer combines them for effects, this
 * code for music.
 */
#include "backend/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/log.h"

namespace boltsquad {

namespace {

constexpr int EffectsTag = 1;

// Clamps to 0 to 1 and scales to the mixer's 0 to 128: 0.25 gives 32, and 1.5 gives 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Least significant byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
void PutLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

// Sends the standard error stream to /dev/null while it lives. Opening audio on a machine
// without a sound card makes the system's sound library print a dozen lines of its own before
// the open fails; the game reports that case in one line of its log instead.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only if the old stream was saved, since otherwise it could not be put back.
        // The extra descriptor can then be closed, because the standard error descriptor keeps
        // /dev/null open itself.
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        // Flushed before the old stream is restored, so that text still buffered goes to /dev/null
        // as well.
        std::fflush(stderr);
        if (_saved >= 0) {
            ::dup2(_saved, STDERR_FILENO);
            ::close(_saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};

}  // namespace

std::vector<unsigned char> AudioMixer::EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string("RIFF")) out.push_back(static_cast<unsigned char>(c));
    // The RIFF size leaves out its own first eight bytes. Three samples make 6 data bytes, so 42
    // is written here and the whole file has 50.
    PutLe(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    PutLe(out, 16, 4);  // the format block's size
    PutLe(out, 1, 2);   // PCM
    PutLe(out, 1, 2);   // mono
    PutLe(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLe(out, static_cast<std::uint32_t>(sampleRate * 2), 4);  // bytes a second
    PutLe(out, 2, 2);                                           // bytes a frame
    PutLe(out, 16, 2);                                          // bits a sample
    for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
    PutLe(out, dataBytes, 4);
    for (float s : samples) {
        // A sample that is not finite becomes silence, since rounding it to an integer has no
        // defined result. In range, 0.5 becomes 16384 and -1 becomes -32767.
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        PutLe(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

AudioMixer::AudioMixer(Engine& engine) : _engine(engine) {
    bool initialised = false;
    bool opened = false;
    {
        // The inner scope ends the redirection before the log lines below are written.
        const QuietStandardError quiet;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = initialised && Mix_OpenAudio(SampleRate, AUDIO_S16SYS, 2, 1024) == 0;
    }
    if (!initialised) {
        Log::Info(std::string("audio: no audio device (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    // Set before the device is checked: the subsystem has to be shut down even when opening the
    // device failed.
    _subsystem = true;
    if (!opened) {
        Log::Info(std::string("audio: no audio device (") + Mix_GetError() + "); the game plays silently");
        return;
    }
    _open = true;
    Mix_AllocateChannels(EffectChannels);
    Mix_GroupChannels(0, EffectChannels - 1, EffectsTag);
    Audio::SetSink(_engine, this);
}

AudioMixer::~AudioMixer() {
    if (_open) {
        // The engine lets go first, then playback stops, and only then are the music and chunks
        // freed, all before the device closes.
        Audio::SetSink(_engine, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (_music) Mix_FreeMusic(_music);
        for (auto& [name, chunk] : _chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioMixer::Chunk(const AudioClip& clip) {
    auto it = _chunks.find(clip.Name);
    // Clips are told apart by name alone, so a second clip under a known name gets the first one's
    // sound. A null entry counts as found, so a clip that failed is neither rebuilt nor logged
    // again.
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (clip.Recipe) {
        const std::vector<unsigned char> wav = EncodeWav(clip.Recipe(SampleRate), SampleRate);
        // The chunk holds its own decoded copy, so `wav` may go at the end of the block. The final
        // 1 makes the mixer close the memory stream.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) Log::Warning("audio: cannot make the sound " + clip.Name + ": " + Mix_GetError());
        else Mix_VolumeChunk(chunk, MixerVolume(clip.Volume));
    }
    _chunks[clip.Name] = chunk;
    return chunk;
}

void AudioMixer::PlayEffect(const AudioClip& clip) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(EffectsTag);
    if (channel < 0) {
        channel = Mix_GroupOldest(EffectsTag);
        if (channel >= 0) Mix_HaltChannel(channel);
    }
    if (channel >= 0) Mix_PlayChannel(channel, chunk, 0);
}

void AudioMixer::PlayMusic(const AudioClip& clip) {
    // Runs before the recipe is checked, so a clip without one leaves silence, and asking for the
    // playing clip starts it over.
    StopMusic();
    if (!clip.Recipe) return;
    auto file = _musicFiles.find(clip.Name);
    if (file == _musicFiles.end())
        file = _musicFiles.emplace(clip.Name, EncodeWav(clip.Recipe(SampleRate), SampleRate)).first;
    const std::vector<unsigned char>& bytes = file->second;
    // The stream reads from `bytes` while it plays, which is why they live in a map member, whose
    // entries stay in place as others are added.
    _music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!_music) {
        Log::Warning("audio: cannot make the music " + clip.Name + ": " + Mix_GetError());
        return;
    }
    _musicClipVolume = clip.Volume;
    // Music has a single volume, so both factors go into it: group 0.5 and clip 0.5 give 0.25,
    // which is 32.
    Mix_VolumeMusic(MixerVolume(_musicGroupVolume * _musicClipVolume));
    Mix_PlayMusic(_music, -1);
}

void AudioMixer::StopMusic() {
    if (!_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(_music);
    _music = nullptr;
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
    if (group == AudioGroup::Music) {
        _musicGroupVolume = volume;
        Mix_VolumeMusic(MixerVolume(_musicGroupVolume * _musicClipVolume));
        return;
    }
    // Sets channel volumes only. Each chunk carries its clip's volume, and the mixer multiplies
    // the two.
    for (int channel = 0; channel < EffectChannels; ++channel) Mix_Volume(channel, MixerVolume(volume));
}

}  // namespace boltsquad
