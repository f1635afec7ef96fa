/*
 * Keeps a camera, its labels and a set of curve animations in step from frame to frame. SetView
 * frames at once from what is stored, so the title and layouts belong before it; set later, they
 * wait for the next change of viewport. Each frame refits the camera if needed, then projects the
 * labels through it, then advances the restart clock and reads the keys.
 */
#include "modes/curves_director.h"

#include <algorithm>

#include "curves/curve_support.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace boltsquad {

void CurvesDirector::SetLayouts(SceneObject& group, glm::vec3 offset, const FramingBox& portrait,
                                const FramingBox& landscape) {
    _group = &group;
    _landscapeOffset = offset;
    _portraitBox = portrait;
    _landscapeBox = landscape;
}

void CurvesDirector::SetView(Camera& camera) {
    _camera = &camera;
    Frame();
    PlaceLabels();
}

void CurvesDirector::AddTrail(BezierLineRenderer& trail, std::string key) {
    _trails.push_back({&trail, std::move(key)});
}

void CurvesDirector::OnFirstFrame() { PlaceLabels(); }

void CurvesDirector::OnFrame() {
    if (Camera* camera = _camera.Get(); camera && camera->Viewport() != _framedFor) Frame();
    PlaceLabels();

    _sinceRestart += FrameSeconds(*this);
    // RestartAll zeroes the clock and drops the overshoot: with frames of 2 seconds it runs at 6,
    // and counting begins at 0 again.
    if (_sinceRestart >= RestartSeconds) RestartAll();
    const InputSystem& input = Object().Store().Owner()->System<InputSystem>();
    // A key resets its own trail and leaves the clock alone, so the shared restart still comes
    // when it was due.
    for (Trail& trail : _trails)
        if (input.GetKeyDown(trail.Key))
            if (BezierLineRenderer* renderer = trail.Renderer.Get()) renderer->Reset();
}

void CurvesDirector::RestartAll() {
    _sinceRestart = 0;
    for (Trail& trail : _trails)
        if (BezierLineRenderer* renderer = trail.Renderer.Get()) renderer->Reset();
    for (auto& handle : _onePassPaths)
        if (PathFollower* follower = handle.Get()) {
            follower->progress = 0;
            follower->goingForward = true;
        }
    for (auto& handle : _onePassCurves)
        if (CurveFollower* follower = handle.Get()) {
            follower->progress = 0;
            follower->finished = false;
        }
}

void CurvesDirector::Frame() {
    Camera* camera = _camera.Get();
    if (!camera) return;
    const glm::vec2 viewport = camera->Viewport();
    FreeBand band;
    // The title's lower edge as a share of the height: 900 of 1200 gives 0.75. Without a title or
    // a height the band keeps its default.
    if (const UiRect* title = _title.Get(); title && viewport.y > 0)
        band.Top = std::clamp(title->ScreenRect().Min.y / viewport.y, 0.0f, 1.0f);
    const bool landscape = camera->Aspect() > 1;
    // The group's local position is overwritten in both layouts, with zero in portrait. An aspect
    // of exactly 1 counts as portrait.
    if (SceneObject* group = _group.Get())
        group->SetLocalPosition(landscape ? _landscapeOffset : glm::vec3(0));
    SceneObject& view = camera->Object();
    view.SetPosition(FrameBox(view.Rotation(), camera->FieldOfView, camera->Aspect(),
                              landscape ? _landscapeBox : _portraitBox, band, ViewFraming::Margin));
    _framedFor = viewport;
}

void CurvesDirector::PlaceLabels() {
    const Camera* camera = _camera.Get();
    if (!camera) return;
    for (Pinned& pin : _pins) {
        UiRect* label = pin.Label.Get();
        if (!label) continue;
        const SceneObject* follow = pin.Follow.Get();
        // Without an object to follow, Offset is itself the world point.
        const glm::vec3 world = follow ? follow->Position() + pin.Offset : pin.Offset;
        label->SetScreenPosition(glm::vec2(camera->WorldToScreenPoint(world)));
    }
}

}  // namespace boltsquad
