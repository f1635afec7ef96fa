#pragma once
// Device haptics: a short vibration and a light selection tick.
#include <functional>
#include <vector>

namespace boltsquad {

enum class HapticKind { Vibrate, Selection };

// Device haptics. Every request is recorded; the window backend forwards them to a
// game controller's rumble through the sink.
class Haptics {
public:
    static void Vibrate();
    static void SelectionTick();
    static const std::vector<HapticKind>& Recorded();
    static void ClearRecorded();
    static void SetSink(std::function<void(HapticKind)> sink);
};

}  // namespace boltsquad
