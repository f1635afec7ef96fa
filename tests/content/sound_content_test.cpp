/*
 * Renders each listed sound by calling its clip's recipe at one sample rate, then checks the
 * samples against the clip's own data: group, length and loudness. No audio device is opened by
 * the test itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/sound_content.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"

namespace boltsquad {
namespace {

// Every sound the game plays is made, lasts as long as its clip says, and stays in full scale.
TEST(SoundContent, EverySoundIsMadeAndFitsItsClip) {
    RegisterSounds();
    const char* names[] = {
        Sounds::Click,          Sounds::Purchase,    Sounds::PickUp,       Sounds::Drop, Sounds::Merge,
        Sounds::ShotMachineGun, Sounds::ShotShotgun, Sounds::ShotBeam,     Sounds::Hit,  Sounds::EnemyDeath,
        Sounds::CoinLand,       Sounds::CoinPaid,    Sounds::StageCleared, Sounds::Win,  Sounds::Lose,
        Sounds::BuildingMusic,  Sounds::BattleMusic};
    constexpr int Rate = 22050;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const AudioClip* clip = Audio::FindClip(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(clip->Recipe);
        // rfind from position 0 matches only a prefix, so the Music group and names starting with
        // "music_" must coincide.
        EXPECT_EQ(clip->Group == AudioGroup::Music, std::string(name).rfind("music_", 0) == 0);
        EXPECT_GE(clip->MaxVoices, 1);
        const std::vector<float> samples = clip->Recipe(Rate);
        // The tolerance of 0.01 s is about 220 samples at this rate.
        EXPECT_NEAR(static_cast<float>(samples.size()) / Rate, clip->Seconds, 0.01f);
        float peak = 0;
        for (float s : samples) {
            // std::max would silently skip a NaN here, so the peak alone could not reveal one.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.05f) << "audible";
        EXPECT_LE(peak, 0.96f);
    }
}

}  // namespace
}  // namespace boltsquad
