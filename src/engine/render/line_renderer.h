#pragma once
// A polyline of numbered points, drawn as a ribbon whose width follows a curve along its length
// and whose colour follows a gradient. Points are in world space or in the object's local space.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/curve.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace boltsquad {

class LineRenderer : public ComponentOf<LineRenderer, Renderer> {
public:
    LineRenderer() = default;

    // ---- Points
    int PositionCount() const { return static_cast<int>(_points.size()); }
    // Growing adds points at the origin; shrinking drops the last points. A negative count is 0.
    void SetPositionCount(int count);
    // An index out of range is logged and ignored (Get answers the origin).
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    // Replaces all points (and the count).
    void SetPositions(std::vector<glm::vec3> positions) { _points = std::move(positions); }
    const std::vector<glm::vec3>& Positions() const { return _points; }
    // The points in world space, whichever space they are kept in.
    std::vector<glm::vec3> WorldPositions() const;

    // Removes points while the polyline stays within `tolerance` of the original
    // (Ramer-Douglas-Peucker); the first and the last point always stay.
    void Simplify(float tolerance);

    // True: points are world positions. False: they are in the object's local space.
    bool UseWorldSpace = true;
    // Joins the last point back to the first.
    bool Loop = false;

    // ---- Width: WidthCurve over the line's length (0 at the first point, 1 at the last) times the
    // multiplier.
    Curve WidthCurve = Curve::Constant(1);
    float WidthMultiplier = 1;
    float WidthAt(float t) const { return WidthCurve.Evaluate(t) * WidthMultiplier; }
    // Sets the curve to a straight line from `start` to `end` and the multiplier to 1.
    void SetWidth(float start, float end);

    // ---- Colour along the line
    Gradient ColourGradient;
    // The gradient's colour at 0 and 1.
    Colour StartColour() const { return ColourGradient.Evaluate(0); }
    Colour EndColour() const { return ColourGradient.Evaluate(1); }
    // Replace the gradient's first (or last) colour key and alpha key; a gradient with fewer
    // than two keys of a sort gets keys at 0 and 1 first.
    void SetStartColour(Colour colour);
    void SetEndColour(Colour colour);

private:
    std::vector<glm::vec3> _points;
};

// Ramer-Douglas-Peucker on an open polyline: the indices of the points to keep, in order.
std::vector<int> SimplifyPolyline(const std::vector<glm::vec3>& points, float tolerance);

}  // namespace boltsquad
