#pragma once
// What the curve components share: their engine's frame time, a warning that a bad setting
// gives once rather than every frame, and the walk of a progress along a path with its ends.
#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace boltsquad {

// The scaled time of the frame being played by the component's own engine (0 off the scene).
float FrameSeconds(const Component& component);

// One warning while a setting stays bad: Check answers whether the setting is good and, the first
// time it is not since it last was, writes the warning that `describe()` words.
class SettingWarning {
public:
    template <class Describe>
    bool Check(bool good, Describe&& describe) {
        if (good) {
            _warned = false;
            return true;
        }
        if (!_warned) Log::Warning(describe());
        _warned = true;
        return false;
    }

private:
    bool _warned = false;
};

// What a walker does at the end of its path when going forward: stop there, start again from
// the beginning, or turn back. Going back, every walker turns at the start.
enum class PathEnd { Stop, Wrap, Bounce };

// Moves `progress` by `step` in the direction of travel and brings it back into 0..1: wrapping
// keeps the fractional part, turning reflects off both ends as often as the step needs (so a
// step longer than the whole path still lands inside it), stopping holds 1.
void WalkPath(float& progress, bool& goingForward, float step, PathEnd end);

// The end a walker mode stands for, by the number that every walker's modes share: 0 (Once)
// stops, 1 (Loop) wraps, and any other value (PingPong) turns back.
PathEnd PathEndOfMode(std::int32_t mode);

// This frame's share of a pass that lasts `duration` seconds, or none (with one warning while it
// stays so) when the duration is not a positive number, which no walker can move by. `kind`
// names the walker in the warning.
std::optional<float> PassStep(const Component& walker, float duration, SettingWarning& warning,
                              const char* kind);

}  // namespace boltsquad
