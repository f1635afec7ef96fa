#pragma once
// The battle camera. On battle start ("stage2") it flies from the building view to the battle
// view in FlyInSeconds; from then on it eases sideways towards each steering point ("onArea1"),
// within SideLimit of the middle. Its sideways target is what the squad's movement follows (it
// plays ISquadCamera).
#include <glm/vec3.hpp>

#include "combat/combat_roles.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class CameraController : public ComponentOf<CameraController>, public ISquadCamera {
public:
    static constexpr float FlyInSeconds = 2;
    static constexpr float SideLimit = 4;
    // The share of the remaining distance closed per second of frame time (a third of a second
    // or longer jumps straight to the target).
    static constexpr float FollowRate = 3;

    // The sideways target; during the fly-in, the battle view's.
    float PositionX() const override { return _targetPosition.x; }
    glm::vec3 TargetPosition() const { return _targetPosition; }
    // True once the fly-in has reached the battle view.
    bool CanMoveToTarget() const { return _canMoveToTarget; }

    // "stage2": the fly-in to the battle view.
    void MoveToStage2();
    // "onArea1": the steering point; ignored until the fly-in is over.
    void MoveTo(glm::vec3 point);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    // ---- Authoring (the scene and tests)
    // The battle view's position and rotation.
    void SetStage2Point(SceneObject* point) { _stage2Point = point; }
    SceneObject* Stage2Point() const { return _stage2Point.Get(); }

private:
    Handle<SceneObject> _stage2Point;
    glm::vec3 _targetPosition{0};
    bool _canMoveToTarget = false;
};

}  // namespace boltsquad
