#pragma once
// A chain of cubic Bézier curves sharing their end points: curve k runs through Points[3k] to
// Points[3k + 3]. Every curve takes an equal share of the parameter, whatever its length.
// Results come in the coordinates the points are given in; no transform is applied.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "core/enum_names.h"
#include "engine/core/component.h"

namespace boltsquad {

// How an editor keeps the control points on either side of a joint.
enum class BezierControlPointMode : std::int32_t { Free = 0, Aligned = 1, Mirrored = 2 };

class BezierSpline : public ComponentOf<BezierSpline> {
public:
    BezierSpline() = default;

    std::vector<glm::vec3> Points;
    // Editing settings, kept with the spline for its editor; evaluation does not use them.
    bool loop = false;
    std::vector<BezierControlPointMode> modes;

    // Whole curves: (points − 1) / 3, or 0 with fewer than four points. Points past the last
    // whole curve belong to no curve.
    int CurveCount() const;

    // The point at `t` over the whole chain: t ≥ 1 is the end of the last whole curve; otherwise
    // curve floor(t × curves) at the fraction left over (t clamped to 0..1, not a finite number
    // counts as 0). The zero vector without a curve.
    glm::vec3 GetPoint(float t) const;
    // The first derivative of the same curve at the same parameter.
    glm::vec3 GetVelocity(float t) const;
    // The velocity's direction: unit length, or the zero vector where the velocity is 0.00001
    // long or less.
    glm::vec3 GetDirection(float t) const;
    // Points[0], where a trail starts (the zero vector without points).
    glm::vec3 GetFirstPointPosition() const;

private:
    // The index of the first control point of the curve that `t` falls on and the parameter on it.
    struct Place {
        std::size_t First;
        float T;
    };
    std::optional<Place> Locate(float t) const;
};

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::BezierControlPointMode, {boltsquad::BezierControlPointMode::Free, "Free"},
                     {boltsquad::BezierControlPointMode::Aligned, "Aligned"},
                     {boltsquad::BezierControlPointMode::Mirrored, "Mirrored"});
