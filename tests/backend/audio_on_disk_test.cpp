#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/audio_mixer.h"
#include "content/sound_content.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

// Sets an environment variable for one test, and puts the previous value back.
class Environment {
public:
    Environment(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~Environment() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

constexpr int Channels = 2;  // the mixer's device: 16-bit stereo
constexpr std::uintmax_t FrameBytes = 2 * Channels;

std::uintmax_t WrittenFrames(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    return error ? 0 : bytes / FrameBytes;
}

// The loudest sample of each frame (both channels), as a share of full scale.
std::vector<float> Loudness(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out(bytes.size() / FrameBytes);
    for (std::size_t f = 0; f < out.size(); ++f)
        for (int c = 0; c < Channels; ++c) {
            std::int16_t sample = 0;
            std::memcpy(&sample, bytes.data() + f * FrameBytes + 2 * c, 2);
            out[f] = std::max(out[f], std::abs(static_cast<float>(sample)) / 32768.0f);
        }
    return out;
}

// The game's own sounds for a purchase, a merge, a shot and a win, played one after another on
// SDL's file-writing driver: the written audio is silent until each is played, sounds from the
// moment it is played (within the device's buffering) for about its length, and is silent again
// before the next. The driver writes at ten times the real pace; the test waits on what it has
// written, not on a clock.
TEST(AudioOnDisk, APurchaseAMergeAShotAndAWinSoundWhereTheyArePlayed) {
    testing::TemporaryDataFolder folder{"boltsquad-audio-disk"};
    const std::filesystem::path file = folder.Path() / "audio.raw";
    const Environment driver("SDL_AUDIODRIVER", "disk");
    const Environment output("SDL_DISKAUDIOFILE", file.string());
    const Environment pace("SDL_DISKAUDIODELAY", "2");
    LogCapture log;
    RegisterSounds();
    Engine engine;
    struct Played {
        const char* Sound;
        std::uintmax_t At = 0;  // frames written when it was played
        std::uintmax_t Length = 0;
    };
    std::vector<Played> played{{Sounds::Purchase}, {Sounds::Merge}, {Sounds::ShotMachineGun}, {Sounds::Win}};
    {
        AudioMixer mixer(engine);
        if (!mixer.Open()) GTEST_SKIP() << "SDL has no file-writing audio driver here";
        const auto waitFor = [&file](std::uintmax_t frames) {
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (WrittenFrames(file) < frames && std::chrono::steady_clock::now() < give_up)
                std::this_thread::yield();
        };
        waitFor(AudioMixer::SampleRate / 4);  // a stretch of silence first
        for (Played& p : played) {
            const AudioClip* clip = Audio::FindClip(p.Sound);
            ASSERT_NE(clip, nullptr) << p.Sound;
            p.Length = static_cast<std::uintmax_t>(clip->Seconds * AudioMixer::SampleRate);
            p.At = WrittenFrames(file);
            ASSERT_TRUE(Audio::PlayEffect(engine, p.Sound)) << p.Sound;
            // The clip and half a second of silence after it.
            waitFor(p.At + p.Length + AudioMixer::SampleRate / 2);
        }
    }
    const std::vector<float> loud = Loudness(file);
    ASSERT_GT(loud.size(), played.back().At + played.back().Length);
    const auto loudest = [&loud](std::uintmax_t from, std::uintmax_t to) {
        float most = 0;
        for (std::uintmax_t f = from; f < std::min<std::uintmax_t>(to, loud.size()); ++f)
            most = std::max(most, loud[f]);
        return most;
    };
    // The device mixes ahead of what the file shows by a few of its buffers of 1024 frames.
    constexpr std::uintmax_t Slack = 4 * 1024;
    std::uintmax_t silentFrom = 0;
    for (const Played& p : played) {
        SCOPED_TRACE(p.Sound);
        EXPECT_LT(loudest(silentFrom, p.At > Slack ? p.At - Slack : 0), 0.001f) << "silent before it";
        EXPECT_GT(loudest(p.At, p.At + p.Length + Slack), 0.05f) << "heard once played";
        silentFrom = p.At + p.Length + 2 * Slack;
    }
}

}  // namespace
}  // namespace boltsquad
