/*
 * Checks the sound facade: which effects start, what music is current, and what reaches the mixer.
 * The facade works without a sink, so some checks read its own records of started effects and
 * chosen music. Others attach a recording sink and compare the complete list of calls, which pins
 * their order and shows that nothing extra was sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/log.h"
#include "engine_fixture.h"

namespace boltsquad {
namespace {

// Records what the mixer would be asked.
class RecordingSink : public AudioSink {
public:
    void PlayEffect(const AudioClip& clip) override { Calls.push_back("effect " + clip.Name); }
    void PlayMusic(const AudioClip& clip) override { Calls.push_back("music " + clip.Name); }
    void StopMusic() override { Calls.push_back("stop"); }
    // Volumes become text cut to four characters, as in 0.50, so calls can be compared as strings.
    // This suits values below 10.
    void SetGroupVolume(AudioGroup group, float volume) override {
        Calls.push_back((group == AudioGroup::Music ? "music volume " : "effects volume ") +
                        std::to_string(volume).substr(0, 4));
    }
    // Inside this class the name hides the fixture's Calls() function; the two logs are separate.
    std::vector<std::string> Calls;
};

class AudioTest : public EngineTest {
protected:
    // The base step runs first, as it empties the call log shared by the tests. Clips are
    // registered without an engine, and the same names are registered again for each test.
    void SetUp() override {
        EngineTest::SetUp();
        Audio::RegisterClip({"shot", AudioGroup::Effects, 0.1f, 2, 1, {}});
        Audio::RegisterClip({"loop", AudioGroup::Music, 4, 1, 1, {}});
        Audio::RegisterClip({"loop2", AudioGroup::Music, 4, 1, 1, {}});
    }
};

// Voices of one effect are capped while they sound; a voice frees itself when its clip ends.
TEST_F(AudioTest, AnEffectsVoicesAreCapped) {
    struct Step {
        float After;  // seconds stepped before the try
        bool Starts;
    };
    // The cap is two voices and the clip lasts 0.1 s. The third try fails, and so does one 0.05 s
    // later; after 0.06 s more both voices have ended, so two tries succeed and the next fails
    // again.
    for (Step s : {Step{0, true}, Step{0, true}, Step{0, false}, Step{0.05f, false}, Step{0.06f, true},
                   Step{0, true}, Step{0, false}}) {
        if (s.After > 0) engine.StepSeconds(s.After, 0.01f);
        EXPECT_EQ(Audio::PlayEffect(engine, "shot"), s.Starts);
    }
    // Refused tries are not recorded: seven tries, four starts.
    EXPECT_EQ(Audio::Started(engine), std::vector<std::string>(4, "shot"));
}

TEST_F(AudioTest, AMutedGroupPlaysNothingAndUnknownNamesWarnOnce) {
    RecordingSink sink;
    Audio::SetSink(engine, &sink);
    Audio::SetGroupMuted(engine, AudioGroup::Effects, true);
    EXPECT_FALSE(Audio::PlayEffect(engine, "shot"));
    Audio::SetGroupMuted(engine, AudioGroup::Effects, false);
    LogCapture log;
    EXPECT_FALSE(Audio::PlayEffect(engine, "nothing"));
    EXPECT_FALSE(Audio::PlayEffect(engine, "nothing"));
    EXPECT_FALSE(Audio::PlayEffect(engine, "loop")) << "music is not an effect";
    EXPECT_EQ(log.Count("no sound effect named nothing"), 1);
    EXPECT_TRUE(Audio::PlayEffect(engine, "shot"));
    EXPECT_EQ(Audio::Started(engine), std::vector<std::string>{"shot"});
    // The first two entries are sent when the sink is set. Muting reaches the sink as volume 0 and
    // unmuting restores 1.00, while the refused effects never reach it.
    EXPECT_EQ(sink.Calls,
              (std::vector<std::string>{"effects volume 1.00", "music volume 1.00", "effects volume 0.00",
                                        "effects volume 1.00", "effect shot"}));
}

TEST_F(AudioTest, MusicLoopsOneAtATimeAndKeepsItsChoiceWhileMuted) {
    RecordingSink sink;
    Audio::PlayMusic(engine, "loop");
    Audio::SetSink(engine, &sink);  // a sink set later hears the music that was chosen
    Audio::PlayMusic(engine, "loop");
    Audio::SetGroupMuted(engine, AudioGroup::Music, true);
    Audio::PlayMusic(engine, "loop2");
    EXPECT_EQ(Audio::CurrentMusic(engine), "loop2");
    Audio::SetGroupVolume(engine, AudioGroup::Music, 0.5f);
    Audio::SetGroupMuted(engine, AudioGroup::Music, false);
    Audio::StopMusic(engine);
    Audio::StopMusic(engine);
    EXPECT_EQ(Audio::CurrentMusic(engine), "");
    // Choosing the music that already plays sends nothing, and neither does the second stop. While
    // muted, a new choice is still sent, but a volume of 0.5 goes out as 0.00 and is heard as 0.50
    // after unmuting.
    EXPECT_EQ(sink.Calls, (std::vector<std::string>{"effects volume 1.00", "music volume 1.00", "music loop",
                                                    "music volume 0.00", "music loop2", "music volume 0.00",
                                                    "music volume 0.50", "stop"}));
}

}  // namespace
}  // namespace boltsquad
