#include "curves/bezier_line_renderer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"

namespace boltsquad {

namespace {

const Colour OpaqueWhite(1, 1, 1, 1);

// The nearest integer, an exact half going to the even neighbour (2.5 → 2, 3.5 → 4), whatever
// the process's rounding mode.
float RoundHalfToEven(float x) {
    if (std::fabs(x - std::trunc(x)) != 0.5f) return std::round(x);
    return 2 * std::round(x / 2);
}

}  // namespace

void BezierLineRenderer::OnCreate() {
    lineRenderer = GetComponent<LineRenderer>();
    if (const LineRenderer* line = lineRenderer.Get()) {
        originalAlpha = line->ColourGradient.AlphaKeys();
        originalSize = line->WidthCurve;
    }
    Reset();
}

void BezierLineRenderer::OnFirstFrame() { Object().SetLocalScale(glm::vec3(1)); }

void BezierLineRenderer::Reset() {
    // The routines erasing the old trail would go on to eat the new one.
    StopAllRoutines();
    _eatingStarted = false;
    _pointsSinceReset = 1;
    if (!lineRenderer) lineRenderer = GetComponent<LineRenderer>();
    if (LineRenderer* line = lineRenderer.Get()) {
        if (resetColor) {
            line->SetStartColour(OpaqueWhite);
            line->SetEndColour(OpaqueWhite);
        }
        if (originalSize) line->WidthCurve = *originalSize;
        line->SetPositionCount(0);
    }
    pointList.clear();
    timeSinceStart = 0;
    progress = 0;
}

void BezierLineRenderer::Shrink() {
    if (LineRenderer* line = lineRenderer.Get()) line->WidthCurve = activeSize;
    StartRoutine(ShrinkTrail(shrinkTime));
}

void BezierLineRenderer::OnFrame() {
    const float dt = FrameSeconds(*this);
    timeSinceStart += dt;
    if (timeSinceStart > lifeTime && eraseMode == EraseMode::FixedTime && !_eatingStarted) {
        _eatingStarted = true;
        StartRoutine(EatTrail());
    }
    if (progress >= 1) {
        // The first frame after completion starts the erasing.
        if (progress < 10) {
            progress = Erasing;
            if (eraseMode == EraseMode::Fade) StartRoutine(FadeTrail());
            if (eraseMode == EraseMode::ShrinkOnFinish) Shrink();
        }
        return;
    }
    const BezierSpline* path = spline.Get();
    const bool ready = _splineWarning.Check(path && lineRenderer, [&] {
        return "BezierLineRenderer on " + Object().Name() + ": no " + (path ? "line drawing" : "spline") +
               " to draw the trail with";
    });
    if (ready) DrawSamples(*path, dt);
}

std::size_t BezierLineRenderer::KeptPoints() const {
    return static_cast<std::size_t>(std::max(iterations, 0)) + 2;
}

void BezierLineRenderer::DrawSamples(const BezierSpline& path, float dt) {
    if (pointList.empty()) {
        // A first control point at the origin counts as none: the trail starts with its first sample.
        const glm::vec3 first = path.GetFirstPointPosition();
        if (glm::dot(first, first) >= 1e-10f) pointList.push_back(first);
    }
    const bool overTime = _drawWarning.Check(duration > 0 && iterations >= 1, [&] {
        std::ostringstream text;
        text << "BezierLineRenderer on " << Object().Name() << ": a duration of " << duration << " s with "
             << iterations << " samples a frame cannot draw a trail over time; it completes at once";
        return text.str();
    });
    if (overTime) {
        // The whole path takes `duration` seconds at any frame rate; the last samples may pass 1,
        // which the spline evaluates as its end.
        const float step = dt / duration / static_cast<float>(iterations);
        for (int i = 0; i < iterations; ++i) {
            progress += step;
            pointList.push_back(path.GetPoint(progress));
        }
    } else {
        // The rest of the path now, in the samples of one frame (none below one sample a frame).
        const float from = progress;
        for (int i = 1; i <= iterations; ++i)
            pointList.push_back(
                path.GetPoint(from + (1 - from) * static_cast<float>(i) / static_cast<float>(iterations)));
        progress = 1;
    }
    const int added = std::max(iterations, 0);
    maxPoints += added;
    _pointsSinceReset += added;
    ShowPoints();
    if (changeOpacityOverDuration && duration > 0) UpdateOpacity();
    if (simplifyInProgress && ++simplifyCount > 30) {
        LineRenderer& line = *lineRenderer;
        line.Simplify(0.005f);
        simplifyCount = 0;
        pointList = line.Positions();
    }
}

void BezierLineRenderer::UpdateOpacity() {
    const float factor = opacityCurve.Evaluate(progress);
    std::vector<AlphaKey> alphas;
    alphas.reserve(originalAlpha.size());
    for (const AlphaKey& key : originalAlpha)
        alphas.push_back({std::clamp(key.Alpha * factor, 0.0f, 1.0f), key.Time});
    if (LineRenderer* line = lineRenderer.Get()) line->ColourGradient.SetAlphaKeys(std::move(alphas));
}

void BezierLineRenderer::ShowPoints() {
    if (LineRenderer* line = lineRenderer.Get()) line->SetPositions(pointList);
}

void BezierLineRenderer::RemoveOldest(std::size_t count) {
    pointList.erase(pointList.begin(),
                    pointList.begin() + static_cast<std::ptrdiff_t>(std::min(count, pointList.size())));
}

Routine BezierLineRenderer::ShrinkTrail(float time) {
    const bool paced = _shrinkWarning.Check(time > 0, [&] {
        std::ostringstream text;
        text << "BezierLineRenderer on " << Object().Name() << ": a shrink time of " << time
             << " s cannot pace the shrinking; the trail goes at once";
        return text.str();
    });
    if (!paced) {
        pointList.clear();
        ShowPoints();
        co_return;
    }
    while (!pointList.empty()) {
        const float dt = FrameSeconds(*this);
        // About the share dt ÷ time of the points, plus one, so the trail always shortens.
        const float count = static_cast<float>(pointList.size());
        RemoveOldest(static_cast<std::size_t>(RoundHalfToEven(std::min(dt * count / time + 1, count))));
        ShowPoints();
        if (bounceSizeOnComplete) {
            if (LineRenderer* line = lineRenderer.Get()) {
                std::vector<Keyframe> keys;
                for (const Keyframe& key : line->WidthCurve.Keys())
                    keys.push_back({key.Time, key.Value * 0.95f, 0, 0});
                line->WidthCurve.SetKeys(std::move(keys));
                Colour colour = line->StartColour();
                colour.w = std::max(colour.w - 0.5f * dt, 0.0f);
                line->SetStartColour(colour);
                line->SetEndColour(colour);
            }
        }
        co_await NextFrame{};
    }
}

Routine BezierLineRenderer::FadeTrail() {
    while (pointList.size() > KeptPoints()) {
        LineRenderer* line = lineRenderer.Get();
        if (!line) co_return;
        Colour colour = line->StartColour();
        colour.w = std::max(colour.w - FrameSeconds(*this), 0.0f);
        line->SetStartColour(colour);
        line->SetEndColour(colour);
        if (colour.w == 0) co_return;
        co_await NextFrame{};
    }
}

Routine BezierLineRenderer::EatTrail() {
    // One point per step time: this trail's samples over the square of the points drawn (at
    // least one), which spreads the eating over about lifeTime seconds when nothing was thinned out.
    const LineRenderer* line = lineRenderer.Get();
    const float drawn = static_cast<float>(std::max(line ? line->PositionCount() : 0, 1));
    const float step = lifeTime * static_cast<float>(_pointsSinceReset) / (drawn * drawn);
    float timer = 0;
    // A trail still being drawn goes on growing at its head, so the eating lasts until it is
    // complete and only the last points are left.
    while (progress < 1 || pointList.size() > KeptPoints()) {
        timer += FrameSeconds(*this);
        std::size_t eaten = 0;
        while (pointList.size() - eaten > KeptPoints() && timer >= step) {
            ++eaten;
            timer -= step;
        }
        RemoveOldest(eaten);
        ShowPoints();
        co_await NextFrame{};
    }
}

}  // namespace boltsquad
