#pragma once
// Runs the "Curves" scene: restarts its trails every few seconds and by the keys 1, 2 and 3 (one
// trail each), runs its one-pass followers again with them, frames the camera for the screen's
// shape and keeps each label beside the piece it names.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "curves/bezier_line_renderer.h"
#include "curves/curve_follower.h"
#include "curves/path_follower.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "screens/view_framing.h"

namespace boltsquad {

class CurvesDirector : public ComponentOf<CurvesDirector> {
public:
    // Long enough for the slowest trail to be drawn and erased.
    static constexpr float RestartSeconds = 5;

    // ---- Authoring
    // The top of the screen that the view stays below.
    void SetTitle(UiRect& title) { _title = &title; }
    // The pieces stand in one column on a portrait screen; on a landscape one `group` moves by
    // `offset` to stand beside the rest. Each layout frames its own box.
    void SetLayouts(SceneObject& group, glm::vec3 offset, const FramingBox& portrait,
                    const FramingBox& landscape);
    // The camera looks at the layout's box along its own axis, as close as the screen below the
    // title allows: framed now and whenever the screen changes size.
    void SetView(Camera& camera);
    // A trail restarted with the others, and alone by `key`.
    void AddTrail(BezierLineRenderer& trail, std::string key);
    // Followers that run their path once, run again at every restart of all trails.
    void AddOnePass(PathFollower& follower) { _onePassPaths.emplace_back(&follower); }
    void AddOnePass(CurveFollower& follower) { _onePassCurves.emplace_back(&follower); }
    // Keeps the label's pivot on the screen point of `world`, or of `object`'s position plus `offset`.
    void Pin(UiRect& label, glm::vec3 world) { _pins.push_back({&label, nullptr, world}); }
    void PinTo(UiRect& label, SceneObject& object, glm::vec3 offset) {
        _pins.push_back({&label, &object, offset});
    }

    void OnFirstFrame() override;
    void OnFrame() override;

    // Every trail and every one-pass follower from the start.
    void RestartAll();
    float SinceRestart() const { return _sinceRestart; }

private:
    struct Trail {
        Handle<BezierLineRenderer> Renderer;
        std::string Key;
    };
    struct Pinned {
        Handle<UiRect> Label;
        Handle<SceneObject> Follow;  // none for a fixed point
        glm::vec3 Offset;
    };
    void Frame();
    void PlaceLabels();

    Handle<Camera> _camera;
    Handle<SceneObject> _group;
    glm::vec3 _landscapeOffset{0};
    FramingBox _portraitBox, _landscapeBox;
    Handle<UiRect> _title;
    glm::vec2 _framedFor{0};
    std::vector<Trail> _trails;
    std::vector<Handle<PathFollower>> _onePassPaths;
    std::vector<Handle<CurveFollower>> _onePassCurves;
    std::vector<Pinned> _pins;
    float _sinceRestart = 0;
};

}  // namespace boltsquad
