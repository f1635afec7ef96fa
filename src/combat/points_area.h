#pragma once
// The battle's steering area. From battle start ("stage2") on, a held primary press on the
// ground (layer GroundLayer) is announced every frame as "onArea1" with the point under the
// pointer; the camera and the squad follow it sideways. Before the battle it does nothing, so
// presses while the squad is built are not steering.
//
// Ground on its layer answers within MaxDistance of the camera; the area's own ground (its
// colliders) wherever the camera shows it, so a camera that stands back for a tall screen still
// steers on all of it.
//
// Without a press, the "Horizontal" axis steers (the arrows, A and D, a controller's left stick and
// d-pad): a lean is announced as the point under a finger held that far off the screen's middle, at
// the height the tutorial shows steering (LeanPoint). Held, it carries the squad that way as a
// held finger does; let go, the squad stays where it is.
//
// Its ground is the colliders on its own object. They are switched on when the area becomes
// active: before that the placement grid's drag surface, on the same layer, alone answers rays.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/layers.h"
#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"

namespace boltsquad {

// Handlers of a steering point, with identity so that one added can be removed again. It starts
// with one handler that does nothing, so raising it never finds it empty.
class PointHandlers {
public:
    using Handler = Delegate<void(glm::vec3)>;
    PointHandlers();
    void AddListener(Handler handler) { _handlers.push_back(std::move(handler)); }
    void RemoveListener(const Handler& handler);
    int Count() const { return static_cast<int>(_handlers.size()); }
    void Invoke(glm::vec3 point) const;

private:
    std::vector<Handler> _handlers;
};

class PointsArea : public ComponentOf<PointsArea> {
public:
    static constexpr float MaxDistance = 30;
    static constexpr int GroundLayer = BattleGroundLayer;
    // A full lean points this share of the screen's width off its middle, this share of its height
    // up from the bottom; leans under the dead zone do not steer.
    static constexpr float LeanReach = 0.4f;
    static constexpr float LeanHeight = 0.14f;
    static constexpr float LeanDeadZone = 0.2f;

    PointHandlers& OnClick() { return _onClick; }
    bool IsActive() const { return _isActive; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    // ---- Authoring (the scene and tests). Without a camera of its own the main camera is used.
    void SetCamera(Camera* camera) { _camera = camera; }

private:
    void Activate();
    // The screen point a lean of -1..1 steers to.
    glm::vec2 LeanPoint(float lean) const;
    // How far the ray goes from `from`: MaxDistance, or to the farthest corner of the area's ground.
    float Reach(glm::vec3 from) const;

    Handle<Camera> _camera;
    bool _isActive = false;
    PointHandlers _onClick;
};

}  // namespace boltsquad
