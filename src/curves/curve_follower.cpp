#include "curves/curve_follower.h"

#include "engine/core/scene_object.h"

namespace boltsquad {

void CurveFollower::OnFrame() {
    const BezierCurve* path = curve.Get();
    if (!path) return;
    if (!(progress < 1)) {
        finished = true;
        return;
    }
    const auto step = PassStep(*this, duration, _durationWarning, "CurveFollower");
    if (!step) return;
    progress += *step;
    // The curve's point is a world point; SetPosition takes it into the parent's space.
    Object().SetPosition(path->GetPoint(progress));
}

}  // namespace boltsquad
