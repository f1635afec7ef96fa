/*
 * Turns each frame's time into a share of the pass, walks the progress by it and places the object
 * there.
 */
#include "curves/path_follower.h"

#include "engine/core/scene_object.h"

namespace boltsquad {

void PathFollower::OnFrame() {
    const BezierSpline* path = spline.Get();
    if (!path) return;
    const auto step = PassStep(*this, duration, _durationWarning, "PathFollower");
    // Without a usable step, progress and position stay unchanged.
    if (!step) return;
    WalkPath(progress, goingForward, *step, PathEndOfMode(static_cast<std::int32_t>(mode)));
    Object().SetLocalPosition(path->GetPoint(progress));
}

}  // namespace boltsquad
