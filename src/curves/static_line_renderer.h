#pragma once
// Draws a spline as a polyline of a fixed number of points, evenly spaced in the spline's
// parameter, into a line drawing.
#include <vector>

#include <glm/vec3.hpp>

#include "curves/bezier_spline.h"
#include "curves/curve_support.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/line_renderer.h"

namespace boltsquad {

class StaticLineRenderer : public ComponentOf<StaticLineRenderer> {
public:
    StaticLineRenderer() = default;

    Handle<BezierSpline> Spline;
    // Where the polyline goes; the line drawing on this object when none is set at creation.
    Handle<LineRenderer> Line;
    // Points of the polyline, both ends included; a number below 1 draws nothing (with a warning).
    int PointNumber = 64;
    // Redraw every frame, for a spline that changes.
    bool IsUpdating = false;

    // The points last drawn.
    const std::vector<glm::vec3>& Points() const { return _points; }

    void OnCreate() override;
    void OnFrame() override;
    // Samples the spline at i / (PointNumber − 1) for every point but the last, which is the
    // spline's end, and gives the line exactly those points.
    void Draw();

private:
    // PointNumber long; allocated again when PointNumber changes.
    std::vector<glm::vec3> _points;
    SettingWarning _pointNumberWarning;
    SettingWarning _missingWarning;
};

}  // namespace boltsquad
