/*
 * Decides which sounds start and passes them to an optional sink, keeping all state in one static
 * AudioState. Clips must be registered before they are played. PlayEffect checks mute, clip and
 * free voices before recording and forwarding a sound; PlayMusic tracks a single current track.
 * The state is kept without a sink too, so SetSink can bring a new one up to date.
 */
#include "engine/core/audio.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace boltsquad {

namespace {

// Recorded effects beyond this are dropped from the record (a run nobody reads).
constexpr std::size_t MaxRecorded = 10000;

struct AudioState {
    std::map<std::string, std::unique_ptr<AudioClip>> Clips;
    std::map<std::string, std::vector<double>> VoiceEnds;  // per effect, when its voices fall silent
    // Shared by effects and music, so a name is warned about once in total.
    std::set<std::string> Warned;
    std::vector<std::string> Started;
    std::string Music;
    float Volume[2] = {1, 1};
    bool Muted[2] = {false, false};
    // Not owned: it must stay alive until SetSink replaces it or passes null.
    AudioSink* Sink = nullptr;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// The group values index two-element arrays, so they must be 0 and 1.
int Index(AudioGroup group) { return static_cast<int>(group); }

// Without an engine time stands still at 0, so voices stay taken until ResetVoices.
double Now() { return Engine::HasCurrent() ? Time::UnscaledNow() : 0.0; }

void SendVolume(AudioGroup group) {
    auto& s = State();
    // Muting sends 0 but keeps the stored volume, so unmuting restores it.
    if (s.Sink) s.Sink->SetGroupVolume(group, s.Muted[Index(group)] ? 0.0f : s.Volume[Index(group)]);
}

}  // namespace

void Audio::RegisterClip(AudioClip clip) {
    // Copied first because the clip is moved from below. Registering a name again destroys the old
    // clip and leaves pointers from FindClip dangling.
    std::string name = clip.Name;
    State().Clips[name] = std::make_unique<AudioClip>(std::move(clip));
}

const AudioClip* Audio::FindClip(const std::string& name) {
    auto& clips = State().Clips;
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second.get();
}

std::vector<const AudioClip*> Audio::Clips() {
    std::vector<const AudioClip*> out;
    for (const auto& [name, clip] : State().Clips) out.push_back(clip.get());
    return out;
}

bool Audio::PlayEffect(const std::string& name) {
    auto& s = State();
    if (s.Muted[Index(AudioGroup::Effects)]) return false;
    const AudioClip* clip = FindClip(name);
    if (!clip || clip->Group != AudioGroup::Effects) {
        if (s.Warned.insert(name).second) Log::Warning("no sound effect named " + name);
        return false;
    }
    const double now = Now();
    auto& ends = s.VoiceEnds[name];
    // Voices that have ended are free, and so are voices of a run whose clock started again
    // (no voice can end further from now than the clip is long).
    const double longest = clip->Seconds;
    // With a 0.5 s clip and two voices, plays at 10 and 10.25 end at 10.5 and 10.75; a third at
    // 10.375 is refused, while at 10.5 the first voice is free. If the clock restarts at 1, an end
    // of 10.5 lies 9.5 s ahead and is dropped.
    std::erase_if(ends, [now, longest](double end) { return end <= now || end - now > longest; });
    if (static_cast<int>(ends.size()) >= clip->MaxVoices) return false;
    ends.push_back(now + clip->Seconds);
    if (s.Started.size() < MaxRecorded) s.Started.push_back(name);
    if (s.Sink) s.Sink->PlayEffect(*clip);
    return true;
}

void Audio::PlayMusic(const std::string& name) {
    auto& s = State();
    const AudioClip* clip = FindClip(name);
    if (!clip || clip->Group != AudioGroup::Music) {
        if (s.Warned.insert(name).second) Log::Warning("no music named " + name);
        return;
    }
    // Asking for the current track again lets it play on instead of restarting it.
    if (s.Music == name) return;
    s.Music = name;
    if (s.Sink) s.Sink->PlayMusic(*clip);
}

void Audio::StopMusic() {
    auto& s = State();
    if (s.Music.empty()) return;
    s.Music.clear();
    if (s.Sink) s.Sink->StopMusic();
}

const std::string& Audio::CurrentMusic() { return State().Music; }

void Audio::SetGroupVolume(AudioGroup group, float volume) {
    State().Volume[Index(group)] = std::clamp(volume, 0.0f, 1.0f);
    SendVolume(group);
}

float Audio::GroupVolume(AudioGroup group) { return State().Volume[Index(group)]; }

void Audio::SetGroupMuted(AudioGroup group, bool muted) {
    State().Muted[Index(group)] = muted;
    SendVolume(group);
}

bool Audio::GroupMuted(AudioGroup group) { return State().Muted[Index(group)]; }

const std::vector<std::string>& Audio::Started() { return State().Started; }

void Audio::ClearStarted() { State().Started.clear(); }

void Audio::SetSink(AudioSink* sink) {
    auto& s = State();
    s.Sink = sink;
    if (!sink) return;
    // Volumes go first so that the music starts at the right level.
    SendVolume(AudioGroup::Effects);
    SendVolume(AudioGroup::Music);
    if (const AudioClip* music = FindClip(s.Music)) sink->PlayMusic(*music);
}

void Audio::ResetVoices() { State().VoiceEnds.clear(); }

}  // namespace boltsquad
