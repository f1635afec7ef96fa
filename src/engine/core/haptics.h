#pragma once
// Device haptics: a short vibration and a light selection tick.
#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace boltsquad {

enum class HapticKind { Vibrate, Selection };

// An engine's haptics (a system of the engine): what it asked for, where it goes, whether it is on.
class HapticsState : public EngineSystem {
public:
    std::vector<HapticKind> Recorded;
    std::function<void(HapticKind)> Sink;
    bool Enabled = true;
};

// A game's device haptics. Every request is recorded; the window backend forwards them to a
// game controller's rumble through the sink. Switched off (the player's vibration setting),
// requests do nothing and are not recorded.
class Haptics {
public:
    static void Vibrate(Engine& engine);
    static void SelectionTick(Engine& engine);
    static const std::vector<HapticKind>& Recorded(Engine& engine);
    static void ClearRecorded(Engine& engine);
    static void SetSink(Engine& engine, std::function<void(HapticKind)> sink);
    static void SetEnabled(Engine& engine, bool enabled);
    static bool Enabled(Engine& engine);
};

}  // namespace boltsquad
