#pragma once
// The engine's audio in the browser, on the page's Web Audio: each clip's recipe becomes the
// page's sound buffer the first time it plays, effects sound on up to EffectVoices voices at once
// (an effect that finds them all sounding stops the oldest), music loops, and each group's volume
// is a gain. Browsers let a page sound only after the player's first touch, click or key: until
// then effects are dropped and the music waits, to start with that first touch.
#include <set>
#include <string>

#include "engine/core/audio.h"

namespace boltsquad {

class WebAudio : public AudioSink {
public:
    static constexpr int EffectVoices = 24;
    static constexpr int SampleRate = 44100;

    // Becomes `engine`'s audio sink and asks the page to start its sound at the first touch.
    explicit WebAudio(Engine& engine);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void PlayEffect(const AudioClip& clip) override;
    void PlayMusic(const AudioClip& clip) override;
    void StopMusic() override;
    void SetGroupVolume(AudioGroup group, float volume) override;

private:
    // Hands the clip's samples to the page once; false when it has none.
    bool Upload(const AudioClip& clip);
    Engine& _engine;
    std::set<std::string> _uploaded;
};

}  // namespace boltsquad
