#pragma once
// The battle camera. On battle start ("stage2") it flies from the building view to the battle
// view in FlyInSeconds; from then on it stands where the battle view stands (which the screen's
// shape places) and follows the squad sideways by SquadShare of the squad's place, within
// SideLimit of the middle. It plays ISquadCamera: the squad asks it where to stand so that it
// ends under the pointer.
//
// The camera follows the squad, not the point under the pointer: that point moves with the
// camera, so a camera chasing it would carry a pointer held still off the middle, and the squad
// with it, to the side. Following the squad rigidly (no easing) keeps the squad's way across the
// screen straight: it never runs past the pointer and comes back.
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
    // The share of the squad's sideways place that the camera follows.
    static constexpr float SquadShare = 0.5f;

    // The camera's sideways place; during the fly-in, the battle view's.
    float PositionX() const override { return _targetPosition.x; }
    bool InBattleView() const override { return _canMoveToTarget; }
    float SquadXSeenBeside(float beside) const override { return SquadXSeenBesideCamera(beside); }
    // Where the camera stands for a squad at `squadX`: its share, within the side limit.
    static float FollowX(float squadX);
    // The inverse of "the squad's place minus the camera's" for the camera of FollowX: where the
    // squad stands when it is `beside` units right of the camera's middle.
    static float SquadXSeenBesideCamera(float beside);
    glm::vec3 TargetPosition() const { return _targetPosition; }
    // True once the fly-in has reached the battle view.
    bool CanMoveToTarget() const { return _canMoveToTarget; }

    // "stage2": the fly-in to the battle view.
    void MoveToStage2();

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
