#pragma once
// Draws a spline as a growing trail: over `duration` seconds it samples the spline from its start
// to its end, `iterations` samples a frame, into the line drawing on its object. Once complete
// the trail goes in one of three ways: it shrinks from its oldest end, it is eaten from its
// oldest end once `lifeTime` has passed since the reset, or it fades out. A reset (also run when
// the component is disabled) clears the trail and ends whatever was erasing it, so the next trail
// starts whole.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "core/enum_names.h"
#include "curves/bezier_spline.h"
#include "curves/curve_support.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/curve.h"
#include "engine/render/gradient.h"
#include "engine/render/line_renderer.h"

namespace boltsquad {

class BezierLineRenderer : public ComponentOf<BezierLineRenderer> {
public:
    enum class EraseMode : std::int32_t { ShrinkOnFinish = 0, FixedTime = 1, Fade = 2 };

    // The progress of a complete trail whose erasing has started.
    static constexpr float Erasing = 9999;

    BezierLineRenderer() = default;

    Handle<BezierSpline> spline;
    // Seconds to draw the whole path, at any frame rate. Not positive: the trail is drawn
    // whole in one frame (with a warning).
    float duration = 1;
    // Samples added per frame. Below 1: the trail completes at once with what it has (with a
    // warning).
    int iterations = 4;
    EraseMode eraseMode = EraseMode::ShrinkOnFinish;
    // FixedTime: seconds after the reset at which the trail starts being eaten.
    float lifeTime = 1;
    // The fraction of the path drawn; Erasing once complete and erasing.
    float progress = 0;
    // Opacity factor over `progress`, applied while drawing with changeOpacityOverDuration.
    Curve opacityCurve = Curve::Constant(1);
    bool changeOpacityOverDuration = false;
    // The line's width curve while it shrinks.
    Curve activeSize = Curve::Constant(1);
    // While shrinking, also narrow the line by 5 % and lower its alpha by 0.5 a second.
    bool bounceSizeOnComplete = false;
    // Thin out the trail's points every 31 frames while drawing.
    bool simplifyInProgress = false;
    // The shrink's pace: each frame removes about frame time ÷ shrinkTime of the points, plus
    // one. Not positive: the trail goes at once (with a warning).
    float shrinkTime = 0.666f;
    // A reset makes the line's start and end colours opaque white.
    bool resetColor = true;
    // The line's width curve and alpha keys as authored, taken at creation.
    std::optional<Curve> originalSize;
    std::vector<AlphaKey> originalAlpha;
    Handle<LineRenderer> lineRenderer;
    // The trail's points, oldest first.
    std::vector<glm::vec3> pointList;
    int simplifyCount = 0;
    float timeSinceStart = 0;
    // 1 + every sample added since creation; resets keep it.
    int maxPoints = 1;

    // Starts over: an empty trail at progress 0, the authored width, white colours (with
    // resetColor), and nothing left erasing.
    void Reset();
    // Starts shrinking now, with the width curve activeSize.
    void Shrink();

    void OnCreate() override;
    void OnDisable() override { Reset(); }
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // The trail stops being erased at this many points (FixedTime, Fade).
    std::size_t KeptPoints() const;
    void DrawSamples(const BezierSpline& path, float dt);
    void UpdateOpacity();
    void ShowPoints();
    void RemoveOldest(std::size_t count);

    Routine ShrinkTrail(float time);
    Routine FadeTrail();
    Routine EatTrail();

    // 1 + the samples added since the last reset: the pace of the FixedTime erasing, so that a
    // reused trail is eaten as fast as its first.
    int _pointsSinceReset = 1;
    bool _eatingStarted = false;
    SettingWarning _drawWarning;
    SettingWarning _shrinkWarning;
    SettingWarning _splineWarning;
};

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::BezierLineRenderer::EraseMode,
                     {boltsquad::BezierLineRenderer::EraseMode::ShrinkOnFinish, "ShrinkOnFinish"},
                     {boltsquad::BezierLineRenderer::EraseMode::FixedTime, "FixedTime"},
                     {boltsquad::BezierLineRenderer::EraseMode::Fade, "Fade"});
