#pragma once
// Runs its object once along one curve in `duration` seconds, then marks itself finished.
#include "curves/bezier_curve.h"
#include "curves/curve_support.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace boltsquad {

class CurveFollower : public ComponentOf<CurveFollower> {
public:
    CurveFollower() = default;

    // The path; without one the follower does nothing.
    Handle<BezierCurve> curve;
    // Seconds for the whole curve; a follower with a duration that is not positive stays put.
    float duration = 0;
    // Set in the first frame that finds the end reached, one frame after the last move.
    bool finished = false;
    float progress = 0;

    // Moves on by the frame's share of the curve, placing the object (in world space, whatever
    // its parent) on the curve's point; once at the end, sets `finished`.
    void OnFrame() override;

private:
    SettingWarning _durationWarning;
};

}  // namespace boltsquad
