#pragma once
// Device haptics: a short vibration and a light selection tick.
#include <functional>
#include <vector>

namespace boltsquad {

enum class HapticKind { Vibrate, Selection };

// Device haptics. Every request is recorded; the window backend forwards them to a
// game controller's rumble through the sink. Switched off (the player's vibration setting),
// requests do nothing and are not recorded.
class Haptics {
public:
    static void Vibrate();
    static void SelectionTick();
    static const std::vector<HapticKind>& Recorded();
    static void ClearRecorded();
    static void SetSink(std::function<void(HapticKind)> sink);
    static void SetEnabled(bool enabled);
    static bool Enabled();
};

}  // namespace boltsquad
