#pragma once
// Runs its object along a spline in world space, once or in a loop, and can turn it so that its
// right axis (local x) points along the path.
#include <cstdint>

#include "core/enum_names.h"
#include "curves/bezier_spline.h"
#include "curves/curve_support.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace boltsquad {

class SplineCrawler : public ComponentOf<SplineCrawler> {
public:
    // A value above Loop walks back and forth.
    enum class SplineWalkerMode : std::int32_t { Once = 0, Loop = 1 };

    SplineCrawler() = default;

    // The path; without one the crawler does nothing.
    Handle<BezierSpline> spline;
    // Turn the object's right axis along the path.
    bool LookForward = false;
    // Seconds for one pass; a crawler with a duration that is not positive stays put.
    float duration = 1;
    SplineWalkerMode mode = SplineWalkerMode::Once;
    // Once ends at exactly 1, so the crawler keeps placing itself at the end; a progress above 1
    // stops it.
    float progress = 0;
    bool goingForward = true;

    // Back to the start of the path.
    void Reset() { progress = 0; }

    void OnFrame() override;

private:
    SettingWarning _durationWarning;
};

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::SplineCrawler::SplineWalkerMode,
                     {boltsquad::SplineCrawler::SplineWalkerMode::Once, "Once"},
                     {boltsquad::SplineCrawler::SplineWalkerMode::Loop, "Loop"});
