#pragma once
// One cubic Bézier curve, its four control points in its object's local space.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace boltsquad {

class BezierCurve : public ComponentOf<BezierCurve> {
public:
    BezierCurve() = default;

    // The control points, in this object's local space; the first four are the curve.
    std::vector<glm::vec3> points;

    // The point at `t` (clamped to 0..1) in world space, through this object's position, rotation
    // and scale. With fewer than four points there is no curve: the zero vector.
    glm::vec3 GetPoint(float t) const;
};

}  // namespace boltsquad
