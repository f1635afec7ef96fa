/*
 * Holds a line's points and edits its width curve and colour gradient, and thins polylines by
 * dropping points that lie close to the simplified shape. Simplify gets the indices to keep from
 * SimplifyPolyline, which works on a plain point list and marks points span by span. The colour
 * setters rewrite the end keys of the gradient, first making sure there are two.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

void LineRenderer::SetPositionCount(int count) {
    // The clamp comes before the cast, as a negative count would turn into a huge unsigned size.
    _points.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0));
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning("LineRenderer: position " + std::to_string(index) + " out of range (count " +
                     std::to_string(PositionCount()) + ")");
        return;
    }
    _points[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning("LineRenderer: position " + std::to_string(index) + " out of range (count " +
                     std::to_string(PositionCount()) + ")");
        return glm::vec3(0);
    }
    return _points[static_cast<std::size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    // Without an object there is no transform to apply, so local points are returned as they are.
    if (UseWorldSpace || !IsAttached()) return _points;
    std::vector<glm::vec3> out;
    out.reserve(_points.size());
    for (auto& p : _points) out.push_back(Object().TransformPoint(p));
    return out;
}

void LineRenderer::Simplify(float tolerance) {
    std::vector<int> keep = SimplifyPolyline(_points, tolerance);
    std::vector<glm::vec3> kept;
    kept.reserve(keep.size());
    for (int i : keep) kept.push_back(_points[static_cast<std::size_t>(i)]);
    _points = std::move(kept);
}

void LineRenderer::SetWidth(float start, float end) {
    WidthCurve = Curve::Linear(0, start, 1, end);
    // WidthAt multiplies by this, so an earlier multiplier would scale the new widths. After
    // SetWidth(0.2, 0), WidthAt(0.5) is 0.1.
    WidthMultiplier = 1;
}

namespace {

// Makes sure a key list has a key at each end to replace.
template <class Key>
void EnsureTwoKeys(std::vector<Key>& keys, Key fallback) {
    if (keys.size() >= 2) return;
    // A single key is copied to both ends and loses its own time. The gradient looks the same as
    // before, and changing one end then leaves the other alone.
    Key only = keys.empty() ? fallback : keys.front();
    Key first = only, last = only;
    first.Time = 0;
    last.Time = 1;
    keys = {first, last};
}

void SetEndKeys(Gradient& gradient, Colour colour, bool start) {
    // Edits copies, since the gradient exposes its keys read-only. Keys between the ends stay, and
    // the end keys keep their times even when those are not 0 and 1.
    auto colours = gradient.ColourKeys();
    auto alphas = gradient.AlphaKeys();
    EnsureTwoKeys(colours, ColourKey{glm::vec3(1), 0});
    EnsureTwoKeys(alphas, AlphaKey{1, 0});
    (start ? colours.front() : colours.back()).Colour = glm::vec3(colour);
    (start ? alphas.front() : alphas.back()).Alpha = colour.w;
    gradient.SetKeys(std::move(colours), std::move(alphas));
}

}  // namespace

void LineRenderer::SetStartColour(Colour colour) { SetEndKeys(ColourGradient, colour, true); }
void LineRenderer::SetEndColour(Colour colour) { SetEndKeys(ColourGradient, colour, false); }

namespace {

float DistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    glm::vec3 ab = b - a;
    float lengthSq = glm::dot(ab, ab);
    // Coinciding ends, as in a trail that returns to its start, have no direction to project on
    // and would divide by zero.
    if (lengthSq <= 0) return glm::length(p - a);
    // Clamping measures points beyond either end to that end, not to the infinite line.
    float t = std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

}  // namespace

std::vector<int> SimplifyPolyline(const std::vector<glm::vec3>& points, float tolerance) {
    const int n = static_cast<int>(points.size());
    std::vector<int> keep;
    if (n <= 2) {
        for (int i = 0; i < n; ++i) keep.push_back(i);
        return keep;
    }
    // At tolerance 0, points exactly on the segment are still dropped, because only a larger
    // distance keeps one.
    tolerance = std::max(tolerance, 0.0f);
    // Spans are finished out of order, so points are flagged here and the indices collected in
    // ascending order at the end.
    std::vector<bool> kept(static_cast<std::size_t>(n), false);
    kept.front() = kept.back() = true;
    // An explicit stack: a long trail must not recurse as deep as it is long.
    std::vector<std::pair<int, int>> spans{{0, n - 1}};
    while (!spans.empty()) {
        auto [first, last] = spans.back();
        spans.pop_back();
        // Starting below zero lets even a point at distance 0 be chosen; the index stays -1 when
        // the span has no inner points.
        float worst = -1;
        int worstIndex = -1;
        for (int i = first + 1; i < last; ++i) {
            float d = DistanceToSegment(points[static_cast<std::size_t>(i)],
                                        points[static_cast<std::size_t>(first)],
                                        points[static_cast<std::size_t>(last)]);
            if (d > worst) {
                worst = d;
                worstIndex = i;
            }
        }
        // For (0, 0), (1, 0.1), (2, 1), (3, 0) and tolerance 0.5, the third point is 1 away and
        // splits the span. The second is then about 0.36 from the segment between the first and
        // third, so it goes, leaving indices 0, 2, 3. Both halves are shorter than their parent,
        // so the loop ends.
        if (worstIndex >= 0 && worst > tolerance) {
            kept[static_cast<std::size_t>(worstIndex)] = true;
            spans.emplace_back(first, worstIndex);
            spans.emplace_back(worstIndex, last);
        }
    }
    for (int i = 0; i < n; ++i)
        if (kept[static_cast<std::size_t>(i)]) keep.push_back(i);
    return keep;
}

}  // namespace boltsquad
