#pragma once
// Runs its object along a spline once, in a loop or back and forth, one pass in `duration`
// seconds. The spline's points are taken as the object's local position.
#include <cstdint>

#include "core/enum_names.h"
#include "curves/bezier_spline.h"
#include "curves/curve_support.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace boltsquad {

class PathFollower : public ComponentOf<PathFollower> {
public:
    enum class SplineWalkerMode : std::int32_t { Once = 0, Loop = 1, PingPong = 2 };

    PathFollower() = default;

    // The path; without one the follower does nothing.
    Handle<BezierSpline> spline;
    // Seconds for one pass; a follower with a duration that is not positive stays put.
    float duration = 0;
    float progress = 0;
    SplineWalkerMode mode = SplineWalkerMode::Once;
    bool goingForward = true;

    // Walks on by the frame's share of a pass (PathEnd: Once stops, Loop wraps, PingPong and any
    // other value turn back) and sets the local position to the spline's point.
    void OnFrame() override;

private:
    SettingWarning _durationWarning;
};

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::PathFollower::SplineWalkerMode,
                     {boltsquad::PathFollower::SplineWalkerMode::Once, "Once"},
                     {boltsquad::PathFollower::SplineWalkerMode::Loop, "Loop"},
                     {boltsquad::PathFollower::SplineWalkerMode::PingPong, "PingPong"});
