/*
 * Evaluates the cubic in local space, then transforms the one result; off an object the local
 * point is returned.
 */
#include "curves/bezier_curve.h"

#include "curves/bezier.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

glm::vec3 BezierCurve::GetPoint(float t) const {
    if (points.size() < 4) return glm::vec3(0);
    const glm::vec3 local = Bezier::GetPoint(points[0], points[1], points[2], points[3], t);
    return IsAttached() ? Object().TransformPoint(local) : local;
}

}  // namespace boltsquad
