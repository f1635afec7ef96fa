/*
 * Keeps one process-wide table of clips and, for each engine, an AudioState that the playing and
 * volume calls work on. An effect must pass the mute check, the clip lookup and the voice cap
 * before it is recorded and handed to the sink. Music is a single current name, which SetSink uses
 * to start it on a sink that arrives later. Volume and mute are stored apart and reach the sink
 * combined, through SendVolume.
 */
#include "engine/core/audio.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "engine/core/log.h"

namespace boltsquad {

namespace {

// Recorded effects beyond this are dropped from the record (a run nobody reads).
constexpr std::size_t MaxRecorded = 10000;

// The process's clips: written at start, read by every game.
struct ClipRegistry {
    std::shared_mutex Mutex;
    std::map<std::string, std::unique_ptr<AudioClip>> Clips;
};

ClipRegistry& Registry() {
    static ClipRegistry registry;
    return registry;
}

int Index(AudioGroup group) { return static_cast<int>(group); }

void SendVolume(AudioState& s, AudioGroup group) {
    // Muting sends 0 but leaves Volume alone, so unmuting brings back the earlier level.
    if (s.Sink) s.Sink->SetGroupVolume(group, s.Muted[Index(group)] ? 0.0f : s.Volume[Index(group)]);
}

}  // namespace

void Audio::RegisterClip(AudioClip clip) {
    auto& r = Registry();
    std::unique_lock lock(r.Mutex);
    // Copied out because the right side of the next assignment is evaluated first and would leave
    // clip.Name moved from.
    std::string name = clip.Name;
    r.Clips[name] = std::make_unique<AudioClip>(std::move(clip));
}

const AudioClip* Audio::FindClip(const std::string& name) {
    auto& r = Registry();
    std::shared_lock lock(r.Mutex);
    auto it = r.Clips.find(name);
    // The pointer outlives the lock; it stays valid until the same name is registered again.
    return it == r.Clips.end() ? nullptr : it->second.get();
}

std::vector<const AudioClip*> Audio::Clips() {
    auto& r = Registry();
    std::shared_lock lock(r.Mutex);
    std::vector<const AudioClip*> out;
    for (const auto& [name, clip] : r.Clips) out.push_back(clip.get());
    return out;
}

bool Audio::PlayEffect(Engine& engine, const std::string& name) {
    auto& s = engine.System<AudioState>();
    if (s.Muted[Index(AudioGroup::Effects)]) return false;
    const AudioClip* clip = FindClip(name);
    if (!clip || clip->Group != AudioGroup::Effects) {
        // PlayMusic shares this set, so a name already warned about there stays quiet here.
        if (s.Warned.insert(name).second) Log::Warning("no sound effect named " + name);
        return false;
    }
    const double now = Time::UnscaledNow(engine);
    auto& ends = s.VoiceEnds[name];
    // Ended voices are cleared only here, when the same effect is asked for again. With 4 voices
    // of 0.2 seconds started at 1.00, 1.05, 1.10 and 1.15, a request at 1.18 is refused; at 1.21
    // the first has ended and its slot is free.
    std::erase_if(ends, [now](double end) { return end <= now; });
    if (static_cast<int>(ends.size()) >= clip->MaxVoices) return false;
    ends.push_back(now + clip->Seconds);
    // A full record stops only the recording; the effect still plays.
    if (s.Started.size() < MaxRecorded) s.Started.push_back(name);
    if (s.Sink) s.Sink->PlayEffect(*clip);
    return true;
}

void Audio::PlayMusic(Engine& engine, const std::string& name) {
    auto& s = engine.System<AudioState>();
    const AudioClip* clip = FindClip(name);
    if (!clip || clip->Group != AudioGroup::Music) {
        if (s.Warned.insert(name).second) Log::Warning("no music named " + name);
        return;
    }
    if (s.Music == name) return;
    s.Music = name;
    if (s.Sink) s.Sink->PlayMusic(*clip);
}

void Audio::StopMusic(Engine& engine) {
    auto& s = engine.System<AudioState>();
    if (s.Music.empty()) return;
    s.Music.clear();
    if (s.Sink) s.Sink->StopMusic();
}

const std::string& Audio::CurrentMusic(Engine& engine) { return engine.System<AudioState>().Music; }

void Audio::SetGroupVolume(Engine& engine, AudioGroup group, float volume) {
    auto& s = engine.System<AudioState>();
    s.Volume[Index(group)] = std::clamp(volume, 0.0f, 1.0f);
    SendVolume(s, group);
}

float Audio::GroupVolume(Engine& engine, AudioGroup group) {
    return engine.System<AudioState>().Volume[Index(group)];
}

void Audio::SetGroupMuted(Engine& engine, AudioGroup group, bool muted) {
    auto& s = engine.System<AudioState>();
    s.Muted[Index(group)] = muted;
    SendVolume(s, group);
}

bool Audio::GroupMuted(Engine& engine, AudioGroup group) {
    return engine.System<AudioState>().Muted[Index(group)];
}

const std::vector<std::string>& Audio::Started(Engine& engine) { return engine.System<AudioState>().Started; }

void Audio::ClearStarted(Engine& engine) { engine.System<AudioState>().Started.clear(); }

void Audio::SetSink(Engine& engine, AudioSink* sink) {
    auto& s = engine.System<AudioState>();
    // Not owned: the caller keeps the sink alive until it sets another or null.
    s.Sink = sink;
    if (!sink) return;
    // Volumes go before the music, so that it starts at this engine's level, or silent when muted.
    SendVolume(s, AudioGroup::Effects);
    SendVolume(s, AudioGroup::Music);
    if (const AudioClip* music = FindClip(s.Music)) sink->PlayMusic(*music);
}

}  // namespace boltsquad
