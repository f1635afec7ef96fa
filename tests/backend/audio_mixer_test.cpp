/*
 * Runs the audio mixer against SDL's audio drivers chosen through the environment, then checks its
 * WAV encoder on its own. The driver variable has to be set before the mixer opens, because SDL
 * reads it when audio starts. Playback goes through the engine's Audio functions, and SDL_mixer's
 * own queries then show what reached its channels.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/audio_mixer.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace boltsquad {
namespace {

// Sets the audio driver that SDL opens for one test, and puts the previous one back.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (_old.empty()) ::unsetenv("SDL_AUDIODRIVER");
        else ::setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
    }

private:
    std::string _old;
};

// A twentieth of a second of a quiet sine, matching the 0.05 s the clips below are registered
// with: at a rate of 8000 it gives 400 samples.
std::vector<float> Beep(int rate) {
    std::vector<float> s(static_cast<std::size_t>(rate / 20));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    return s;
}

TEST(AudioMixer, WithoutADeviceTheGamePlaysSilentlyWithOneLine) {
    AudioDriver driver("no-such-driver");
    LogCapture log;
    Engine engine;
    AudioMixer mixer(engine);
    EXPECT_FALSE(mixer.Open());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].Text.find("the game plays silently"), std::string::npos);
    Audio::RegisterClip({"mixer-beep", AudioGroup::Effects, 0.05f, 2, 1, Beep});
    EXPECT_TRUE(Audio::PlayEffect(engine, "mixer-beep")) << "recorded, though nothing sounds";
}

// On a device (SDL's silent one) effects and music play through the mixer's channels.
TEST(AudioMixer, EffectsAndMusicPlayOnADevice) {
    AudioDriver driver("dummy");
    LogCapture log;
    Engine engine;
    AudioMixer mixer(engine);
    ASSERT_TRUE(mixer.Open()) << (log.Lines().empty() ? "" : log.Lines()[0].Text);
    Audio::RegisterClip({"mixer-beep", AudioGroup::Effects, 0.05f, 50, 1, Beep});
    Audio::RegisterClip({"mixer-loop", AudioGroup::Music, 0.05f, 1, 0.5f, Beep});
    for (int i = 0; i < AudioMixer::EffectChannels + 5; ++i) Audio::PlayEffect(engine, "mixer-beep");
    // Passing -1 makes SDL_mixer count the playing channels; five more effects are started than
    // there are channels, so the count stops at the limit.
    EXPECT_EQ(Mix_Playing(-1), AudioMixer::EffectChannels) << "the oldest voice gives way";
    Audio::PlayMusic(engine, "mixer-loop");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Audio::SetGroupMuted(engine, AudioGroup::Music, true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    Audio::SetGroupMuted(engine, AudioGroup::Music, false);
    Audio::SetGroupVolume(engine, AudioGroup::Effects, 0.5f);
    // A volume of -1 only queries, so reading it changes nothing.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    Audio::SetGroupVolume(engine, AudioGroup::Effects, 1);
    Audio::StopMusic(engine);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(AudioMixer, ClipsBecomeSixteenBitWavFiles) {
    const std::vector<unsigned char> wav = AudioMixer::EncodeWav({0.0f, 1.0f, -1.0f, 2.0f}, 8000);
    // A 44-byte header, then four samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    auto sample = [&wav](int n) {
        // The low byte comes first. The cast restores the sign: bytes 01 80 make 0x8001, which
        // reads as -32767.
        return static_cast<std::int16_t>(wav[44 + 2 * n] | (wav[45 + 2 * n] << 8));
    };
    EXPECT_EQ(sample(0), 0);
    EXPECT_EQ(sample(1), 32767);
    EXPECT_EQ(sample(2), -32767);
    EXPECT_EQ(sample(3), 32767) << "clamped";
}

}  // namespace
}  // namespace boltsquad
