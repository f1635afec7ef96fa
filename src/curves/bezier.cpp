/*
 * Evaluates quadratic and cubic curves as weighted sums of their control points, and their
 * derivatives as weighted sums of the gaps between neighbouring points.
 */
#include "curves/bezier.h"

#include <algorithm>
#include <cmath>

namespace boltsquad::Bezier {

// The finite test is needed because std::clamp would hand a NaN straight back.
float ClampParameter(float t) { return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f; }

glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t) {
    t = ClampParameter(t);
    const float u = 1 - t;
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25.
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

glm::vec3 GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t) {
    t = ClampParameter(t);
    return 2 * (1 - t) * (p1 - p0) + 2 * t * (p2 - p1);
}

glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    t = ClampParameter(t);
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

glm::vec3 GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    t = ClampParameter(t);
    const float u = 1 - t;
    return 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
}

}  // namespace boltsquad::Bezier
