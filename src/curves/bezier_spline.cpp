/*
 * Finds which cubic of the chain a parameter falls on, then evaluates that cubic alone. Point and
 * velocity share the same lookup, so they agree on the curve; direction is the velocity scaled to
 * unit length.
 */
#include "curves/bezier_spline.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "curves/bezier.h"

namespace boltsquad {

int BezierSpline::CurveCount() const {
    // Neighbouring curves share a point, so 7 points make 2 curves and 9 still make 2.
    return Points.size() < 4 ? 0 : static_cast<int>((Points.size() - 1) / 3);
}

std::optional<BezierSpline::Place> BezierSpline::Locate(float t) const {
    const int curves = CurveCount();
    if (curves == 0) return std::nullopt;
    // Comes before the end test, so positive infinity gives the start and not the end.
    if (!std::isfinite(t)) t = 0;
    // The end of the last whole curve; with stray points past it (a count other than 3k + 1)
    // this keeps t = 1 on the curve that t just below 1 is on.
    if (t >= 1) return Place{static_cast<std::size_t>(3 * (curves - 1)), 1.0f};
    const float s = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(curves);
    const int i = std::min(static_cast<int>(s), curves - 1);
    // With 2 curves, t = 0.75 gives s = 1.5: first point 3, parameter 0.5.
    return Place{static_cast<std::size_t>(3 * i), s - static_cast<float>(i)};
}

glm::vec3 BezierSpline::GetPoint(float t) const {
    const auto place = Locate(t);
    if (!place) return glm::vec3(0);
    const std::size_t i = place->First;
    return Bezier::GetPoint(Points[i], Points[i + 1], Points[i + 2], Points[i + 3], place->T);
}

glm::vec3 BezierSpline::GetVelocity(float t) const {
    const auto place = Locate(t);
    if (!place) return glm::vec3(0);
    const std::size_t i = place->First;
    // The derivative is by the curve's own parameter, not scaled by the number of curves.
    return Bezier::GetFirstDerivative(Points[i], Points[i + 1], Points[i + 2], Points[i + 3], place->T);
}

glm::vec3 BezierSpline::GetDirection(float t) const {
    const glm::vec3 velocity = GetVelocity(t);
    const float length = glm::length(velocity);
    // The threshold keeps a near-zero length out of the division.
    return length > 0.00001f ? velocity / length : glm::vec3(0);
}

glm::vec3 BezierSpline::GetFirstPointPosition() const { return Points.empty() ? glm::vec3(0) : Points[0]; }

}  // namespace boltsquad
