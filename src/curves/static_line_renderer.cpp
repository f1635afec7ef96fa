/*
 * Samples a spline into a point buffer kept between draws and passes that buffer to a line.
 * OnFrame draws only while IsUpdating is set; otherwise other code must call Draw. A failed check
 * ends the draw and leaves the buffer as it was.
 */
#include "curves/static_line_renderer.h"

#include <string>

#include "engine/core/scene_object.h"

namespace boltsquad {

void StaticLineRenderer::OnCreate() {
    if (!Line) Line = GetComponent<LineRenderer>();
    if (PointNumber > 0) _points.assign(static_cast<std::size_t>(PointNumber), glm::vec3(0));
}

void StaticLineRenderer::OnFrame() {
    if (IsUpdating) Draw();
}

void StaticLineRenderer::Draw() {
    if (!_pointNumberWarning.Check(PointNumber > 0, [&] {
            return "StaticLineRenderer on " + Object().Name() + ": cannot draw " +
                   std::to_string(PointNumber) + " points";
        }))
        return;
    const BezierSpline* spline = Spline.Get();
    LineRenderer* line = Line.Get();
    if (!_missingWarning.Check(spline && line, [&] {
            return "StaticLineRenderer on " + Object().Name() + ": " + (spline ? "no line" : "no spline") +
                   " to draw with";
        }))
        return;
    const auto count = static_cast<std::size_t>(PointNumber);
    if (_points.size() != count) _points.assign(count, glm::vec3(0));
    const float last = static_cast<float>(PointNumber - 1);
    // With 5 points last is 4, giving 0, 0.25, 0.5 and 0.75. With 1 point last is 0, but the loop
    // never runs, so nothing is divided by it.
    for (std::size_t i = 0; i + 1 < count; ++i) _points[i] = spline->GetPoint(static_cast<float>(i) / last);
    _points.back() = spline->GetPoint(1);
    line->SetPositions(_points);
}

}  // namespace boltsquad
