/*
 * Synthesizes the game's effects and music in code. RegisterSounds gives Audio a name, group,
 * length, voices, volume and a render callback per clip; the callback takes a sample rate and
 * returns mono samples. For an effect it lets a short recipe add tones and noise to a new Track,
 * and for music MakeLoop plays a LoopScore into one. Track::Take comes last, since it levels the
 * finished mix and moves the buffer out.
 */
#include "content/sound_content.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/sound_names.h"
#include "engine/core/audio.h"

namespace boltsquad {

namespace {

constexpr float Tau = 6.2831853f;

// A mono buffer being written: tones and noise are added into it at a time and for a length.
class Track {
public:
    // The buffer holds at least one sample, even for a length of zero. Its size is fixed here:
    // sounds added later never lengthen it.
    Track(int rate, float seconds)
        : _rate(rate),
          _samples(static_cast<std::size_t>(std::max(1.0f, seconds * static_cast<float>(rate)))) {}

    enum class Wave { Sine, Square, Triangle, Saw };

    // A tone gliding from `from` to `to` Hz, with a quick attack and an exponential decay.
    void Tone(float at, float length, float from, float to, float gain, Wave wave = Wave::Sine,
              float decay = 6) {
        // Phase counts cycles and grows by f / rate per sample, so a glide bends the pitch without
        // a jump in the wave. Computing it as f * t would sweep too far, because f itself changes
        // with t.
        float phase = 0;
        ForEach(at, length, [&](float t, float& out) {
            const float f = from + (to - from) * (t / length);
            phase += f / static_cast<float>(_rate);
            out += gain * Envelope(t, length, decay) * Shape(wave, phase);
        });
    }

    // Noise, brighter or duller (`brightness` 0..1 passes more or less of its highs).
    void Noise(float at, float length, float gain, float brightness, float decay = 10) {
        // A one-pole low-pass: `low` moves towards the white noise by the `brightness` share per
        // sample. At 1 the noise passes unchanged, at 0 nothing is heard, and low values are
        // quieter as well as duller.
        float low = 0;
        ForEach(at, length, [&](float t, float& out) {
            _seed = _seed * 1664525u + 1013904223u;
            // The top 24 bits of the seed, divided by 2^23 and shifted, give a value from -1 up to
            // just under 1.
            const float white = static_cast<float>(_seed >> 8) / 8388608.0f - 1.0f;
            low += (white - low) * brightness;
            out += gain * Envelope(t, length, decay) * low;
        });
    }

    // A note of a melody: `semitones` above A4 (440 Hz).
    void Note(float at, float length, float semitones, float gain, Wave wave, float decay = 3) {
        // Twelve semitones double the frequency: 3 gives about 523 Hz, -9 about 262 Hz.
        const float f = 440.0f * std::pow(2.0f, semitones / 12.0f);
        Tone(at, length, f, f, gain, wave, decay);
    }

    std::vector<float> Take() {
        // Keeps the loudest sample under full scale.
        float peak = 0;
        for (float s : _samples) peak = std::max(peak, std::abs(s));
        // One factor scales the whole buffer, so the balance between the sounds stays: a peak of
        // 1.9 halves all samples. A quieter mix is left as it is, not raised.
        if (peak > 0.95f)
            for (float& s : _samples) s *= 0.95f / peak;
        return std::move(_samples);
    }

private:
    // Calls `f` with the time since the sound's own start and the sample to add to. Whatever runs
    // past the buffer's end is dropped, not wrapped to the start. A zero length makes no call,
    // which keeps Tone's division by `length` from running.
    template <class F>
    void ForEach(float at, float length, F&& f) {
        const auto first = static_cast<std::size_t>(std::max(0.0f, at) * static_cast<float>(_rate));
        const auto count = static_cast<std::size_t>(std::max(0.0f, length) * static_cast<float>(_rate));
        for (std::size_t i = 0; i < count && first + i < _samples.size(); ++i)
            f(static_cast<float>(i) / static_cast<float>(_rate), _samples[first + i]);
    }
    // Fades in over 4 ms and out over the last 10 ms, so that a tone doesn't click where it starts
    // or stops. `decay` is per second: at 40, a sound is down to about 0.14 after 0.05 s.
    static float Envelope(float t, float length, float decay) {
        const float attack = std::min(1.0f, t / 0.004f);
        const float release = std::min(1.0f, (length - t) / 0.01f);
        return attack * std::max(0.0f, release) * std::exp(-decay * t);
    }
    static float Shape(Wave wave, float phase) {
        // Only the fraction of the cycle matters, so the phase may grow without being wrapped by
        // the caller.
        const float p = phase - std::floor(phase);
        switch (wave) {
            case Wave::Sine: return std::sin(Tau * p);
            // Held to 0.6, since a square sounds louder than a sine of the same peak.
            case Wave::Square: return p < 0.5f ? 0.6f : -0.6f;
            case Wave::Triangle: return 4 * std::abs(p - 0.5f) - 1;
            case Wave::Saw: return 2 * p - 1;
        }
        return 0;
    }

    int _rate;
    std::vector<float> _samples;
    // Runs on from one Noise call to the next, so layered bursts differ, yet starts the same in
    // each Track, so a clip renders alike each time.
    std::uint32_t _seed = 22222u;
};

using Wave = Track::Wave;

// `seconds` is both the registered length and the buffer's size, so a recipe has to fit its sounds
// within it. `make` is a plain function pointer: recipes can't capture anything.
void Effect(const char* name, float seconds, int voices, float volume, void (*make)(Track&)) {
    Audio::RegisterClip({name, AudioGroup::Effects, seconds, voices, volume, [seconds, make](int rate) {
                             Track track(rate, seconds);
                             make(track);
                             return track.Take();
                         }});
}

// A loop of bars: each bar's chord root (semitones above A4), with a bass, a pulse of chords and
// a melody line of eighth notes over it.
struct LoopScore {
    float Bpm;
    std::vector<float> Roots;  // one a bar
    // Eight entries fill a bar, so eight roots go with 64 entries; any beyond the last bar would
    // be cut off.
    std::vector<int> Melody;   // scale steps per eighth note; -99 rests
    std::vector<float> Scale;  // semitones of the scale's steps
    bool Drums;
};

std::vector<float> MakeLoop(const LoopScore& score, int rate) {
    const float beat = 60.0f / score.Bpm;
    const float bar = beat * 4;
    const float seconds = bar * static_cast<float>(score.Roots.size());
    Track track(rate, seconds);
    for (std::size_t b = 0; b < score.Roots.size(); ++b) {
        const float start = bar * static_cast<float>(b);
        const float root = score.Roots[b];
        for (int q = 0; q < 4; ++q) {
            const float at = start + beat * static_cast<float>(q);
            // Bass on the beat, two octaves under the root, then a short fifth on the half beat:
            // root 3 gives -21 and -2. Both end before the next beat, so nothing is cut at the
            // loop's seam.
            track.Note(at, beat * 0.9f, root - 24, 0.30f, Wave::Triangle, 2);
            track.Note(at + beat * 0.5f, beat * 0.3f, root - 12 + 7, 0.06f, Wave::Square, 8);
            if (score.Drums) {
                // A falling thump on beats one and three, a noise hit on two and four, and a tick
                // on the half beats.
                if (q % 2 == 0) track.Tone(at, 0.15f, 120, 45, 0.45f, Wave::Sine, 18);
                else track.Noise(at, 0.12f, 0.22f, 0.6f, 25);
                track.Noise(at + beat * 0.5f, 0.04f, 0.07f, 0.9f, 60);
            }
        }
    }
    const float eighth = beat / 2;
    for (std::size_t n = 0; n < score.Melody.size(); ++n) {
        const int step = score.Melody[n];
        // Must come before the octave arithmetic, which would take -99 for a very low note. The
        // rest still takes up its eighth, as time comes from `n`.
        if (step == -99) continue;
        const auto size = static_cast<int>(score.Scale.size());
        // Division rounded down, since C++ rounds towards zero and a negative step would index
        // before the scale. With seven steps, -1 gives octave -1 and index 6, and 9 gives octave 1
        // and index 2. The scale must not be empty.
        const int octave = step >= 0 ? step / size : -((-step + size - 1) / size);
        const float semitones =
            score.Scale[static_cast<std::size_t>(step - octave * size)] + 12.0f * static_cast<float>(octave);
        track.Note(eighth * static_cast<float>(n), eighth * 0.95f, semitones, 0.12f, Wave::Square, 4);
    }
    return track.Take();
}

}  // namespace

void RegisterSounds() {
    Effect(Sounds::Click, 0.06f, 3, 0.5f,
           [](Track& t) { t.Tone(0, 0.05f, 1500, 1100, 0.6f, Wave::Sine, 40); });
    Effect(Sounds::Purchase, 0.3f, 2, 0.7f, [](Track& t) {
        t.Note(0, 0.12f, 3, 0.5f, Wave::Square, 10);
        t.Note(0.09f, 0.2f, 10, 0.5f, Wave::Square, 8);
    });
    Effect(Sounds::PickUp, 0.12f, 2, 0.6f,
           [](Track& t) { t.Tone(0, 0.11f, 300, 700, 0.5f, Wave::Triangle, 12); });
    Effect(Sounds::Drop, 0.15f, 2, 0.7f, [](Track& t) {
        t.Tone(0, 0.14f, 260, 90, 0.7f, Wave::Sine, 16);
        t.Noise(0, 0.05f, 0.2f, 0.3f, 40);
    });
    Effect(Sounds::Merge, 0.5f, 2, 0.7f, [](Track& t) {
        // Notes 3, 7, 11 and 14, started 0.07 s apart but 0.25 s long, so they overlap.
        for (int i = 0; i < 4; ++i)
            t.Note(0.07f * static_cast<float>(i), 0.25f,
                   3.0f + 4.0f * static_cast<float>(i) - (i == 3 ? 1 : 0), 0.35f, Wave::Square, 7);
        t.Tone(0.2f, 0.3f, 1200, 2400, 0.12f, Wave::Sine, 8);
    });
    Effect(Sounds::ShotMachineGun, 0.08f, 4, 0.35f, [](Track& t) {
        t.Noise(0, 0.07f, 0.7f, 0.5f, 45);
        t.Tone(0, 0.06f, 220, 90, 0.4f, Wave::Square, 40);
    });
    Effect(Sounds::ShotShotgun, 0.22f, 3, 0.45f, [](Track& t) {
        t.Noise(0, 0.2f, 0.9f, 0.25f, 18);
        t.Tone(0, 0.12f, 140, 50, 0.5f, Wave::Sine, 20);
    });
    Effect(Sounds::ShotBeam, 0.35f, 3, 0.35f, [](Track& t) {
        // Two slightly detuned glides: the gap of 10 Hz, narrowing to 5, makes the beam waver.
        t.Tone(0, 0.34f, 1800, 500, 0.35f, Wave::Saw, 6);
        t.Tone(0, 0.34f, 1810, 505, 0.25f, Wave::Square, 6);
    });
    Effect(Sounds::Hit, 0.06f, 4, 0.35f, [](Track& t) {
        t.Noise(0, 0.05f, 0.6f, 0.8f, 60);
        t.Tone(0, 0.04f, 700, 400, 0.3f, Wave::Square, 50);
    });
    Effect(Sounds::EnemyDeath, 0.45f, 3, 0.6f, [](Track& t) {
        t.Noise(0, 0.4f, 0.7f, 0.2f, 8);
        t.Tone(0, 0.35f, 400, 60, 0.45f, Wave::Square, 6);
    });
    Effect(Sounds::CoinLand, 0.1f, 4, 0.4f,
           [](Track& t) { t.Tone(0, 0.09f, 2600, 2600, 0.4f, Wave::Sine, 30); });
    Effect(Sounds::CoinPaid, 0.18f, 4, 0.45f, [](Track& t) {
        t.Note(0, 0.06f, 26, 0.4f, Wave::Square, 20);
        t.Note(0.05f, 0.13f, 31, 0.4f, Wave::Square, 14);
    });
    Effect(Sounds::StageCleared, 0.8f, 1, 0.7f, [](Track& t) {
        const float notes[] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i)
            t.Note(0.12f * static_cast<float>(i), 0.4f, notes[i], 0.35f, Wave::Square, 5);
    });
    // A fighter lost: a falling crunch, heavier than an enemy's.
    Effect(Sounds::FighterLost, 0.6f, 2, 0.8f, [](Track& t) {
        t.Noise(0, 0.5f, 0.8f, 0.3f, 6);
        t.Tone(0, 0.55f, 300, 40, 0.55f, Wave::Saw, 4);
    });
    // The leader's low health: two short high beeps, an alarm.
    Effect(Sounds::LowHealth, 0.3f, 1, 0.6f, [](Track& t) {
        t.Tone(0, 0.1f, 1320, 1320, 0.4f, Wave::Square, 12);
        t.Tone(0.15f, 0.1f, 1320, 1320, 0.4f, Wave::Square, 12);
    });
    Effect(Sounds::Win, 1.6f, 1, 0.8f, [](Track& t) {
        const float notes[] = {3, 7, 10, 15, 10, 15, 19};
        const float at[] = {0, 0.12f, 0.24f, 0.36f, 0.6f, 0.72f, 0.84f};
        for (int i = 0; i < 7; ++i)
            t.Note(at[i], i == 6 ? 0.7f : 0.2f, notes[i], 0.35f, Wave::Square, i == 6 ? 2.5f : 6);
        // A low note under the long last one, an octave below the tune's first.
        t.Note(0.84f, 0.7f, -9, 0.3f, Wave::Triangle, 2);
    });
    Effect(Sounds::Lose, 1.4f, 1, 0.8f, [](Track& t) {
        // Falls by a semitone a note, an octave below the numbers listed.
        const float notes[] = {7, 6, 5, 4};
        for (int i = 0; i < 4; ++i)
            t.Note(0.28f * static_cast<float>(i), i == 3 ? 0.6f : 0.26f, notes[i] - 12, 0.35f, Wave::Triangle,
                   i == 3 ? 2.0f : 4);
        t.Tone(0.84f, 0.55f, 110, 70, 0.25f, Wave::Square, 4);
    });

    // Building: an easy major loop; battle: faster, minor, with drums.
    const LoopScore building{
        112,
        {3, -2, -9, -4, 3, -2, -4, -2},
        {0, 2,  4, 2,   7, -99, 4, 2,   1,   2,   4, -99, 1, -1, 0, -99, 0, 2,   4,   7,  9, -99,
         7, 4,  5, 4,   2, 1,   2, -99, -99, -99, 0, 2,   4, 2,  7, -99, 4, 2,   1,   2,  4, -99,
         1, -1, 0, -99, 5, 4,   5, 7,   9,   7,   5, 4,   2, 4,  2, 1,   0, -99, -99, -99},
        {3, 5, 7, 8, 10, 12, 14},
        false};
    const LoopScore battle{
        140,
        {0, 0, -4, -2, 0, 0, 3, -2},
        {0, -99, 0, 2,   3, -99, 2, 0,   4,   3,   2, 0,   2, -99, -99, -99, 0, -99, 0,   2,  3, -99,
         4, 5,   4, 3,   2, 3,   4, -99, -99, -99, 7, -99, 7, 5,   4,   -99, 3, 2,   3,   4,  5, 4,
         3, -99, 2, -99, 0, 2,   3, 4,   5,   4,   3, 2,   0, -99, -1,  -99, 0, -99, -99, -99},
        {0, 2, 3, 5, 7, 8, 10},
        true};
    for (const auto& [name, score] :
         {std::pair{Sounds::BuildingMusic, building}, std::pair{Sounds::BattleMusic, battle}}) {
        // Has to match the length MakeLoop computes from the same score: 8 bars at 112 beats a
        // minute last about 17.1 s.
        const float seconds = 60.0f / score.Bpm * 4 * static_cast<float>(score.Roots.size());
        // The callback keeps its own copy of the score, because the list being looped over is gone
        // once this function returns.
        Audio::RegisterClip({name, AudioGroup::Music, seconds, 1, 0.55f,
                             [loop = score](int rate) { return MakeLoop(loop, rate); }});
    }
}

}  // namespace boltsquad
