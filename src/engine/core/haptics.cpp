/*
 * Both kinds of request pass through one function, which checks the switch, records the request
 * and then hands it to the sink if one is set, all on one process-wide state.
 */
#include "engine/core/haptics.h"

#include <utility>

namespace boltsquad {

namespace {
struct HapticsState {
    std::vector<HapticKind> Recorded;
    std::function<void(HapticKind)> Sink;
    bool Enabled = true;
};
HapticsState& HapticsData() {
    static HapticsState state;
    return state;
}
void Haptic(HapticKind kind) {
    auto& h = HapticsData();
    if (!h.Enabled) return;
    // At 100000 entries recording stops and the earliest ones are kept, while the sink still gets
    // each request.
    if (h.Recorded.size() < 100000) h.Recorded.push_back(kind);
    if (h.Sink) h.Sink(kind);
}
}  // namespace

void Haptics::Vibrate() { Haptic(HapticKind::Vibrate); }
void Haptics::SelectionTick() { Haptic(HapticKind::Selection); }
const std::vector<HapticKind>& Haptics::Recorded() { return HapticsData().Recorded; }
void Haptics::ClearRecorded() { HapticsData().Recorded.clear(); }
void Haptics::SetEnabled(bool enabled) { HapticsData().Enabled = enabled; }
bool Haptics::Enabled() { return HapticsData().Enabled; }
void Haptics::SetSink(std::function<void(HapticKind)> sink) { HapticsData().Sink = std::move(sink); }

}  // namespace boltsquad
