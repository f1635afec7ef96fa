/*
 * Vibrate and SelectionTick both go through one helper working on the given engine's HapticsState,
 * so the switch, the record and the sink are read afresh at each request.
 */
#include "engine/core/haptics.h"

#include <utility>

namespace boltsquad {

namespace {
void Haptic(Engine& engine, HapticKind kind) {
    auto& h = engine.System<HapticsState>();
    if (!h.Enabled) return;
    // The record stops growing at 100000 entries until ClearRecorded empties it; the sink still
    // receives the requests after that.
    if (h.Recorded.size() < 100000) h.Recorded.push_back(kind);
    if (h.Sink) h.Sink(kind);
}
}  // namespace

void Haptics::Vibrate(Engine& engine) { Haptic(engine, HapticKind::Vibrate); }
void Haptics::SelectionTick(Engine& engine) { Haptic(engine, HapticKind::Selection); }
const std::vector<HapticKind>& Haptics::Recorded(Engine& engine) {
    return engine.System<HapticsState>().Recorded;
}
void Haptics::ClearRecorded(Engine& engine) { engine.System<HapticsState>().Recorded.clear(); }
void Haptics::SetEnabled(Engine& engine, bool enabled) { engine.System<HapticsState>().Enabled = enabled; }
bool Haptics::Enabled(Engine& engine) { return engine.System<HapticsState>().Enabled; }
void Haptics::SetSink(Engine& engine, std::function<void(HapticKind)> sink) {
    engine.System<HapticsState>().Sink = std::move(sink);
}

}  // namespace boltsquad
