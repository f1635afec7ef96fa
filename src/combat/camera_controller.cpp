#include "combat/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "core/roles.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "progress/events_name.h"

namespace boltsquad {

void CameraController::OnCreate() { RegisterRole<ISquadCamera>(*this); }

void CameraController::OnEnable() {
    ListenEvent<BattleStartEvent>(EngineOf(*this),
                                  Delegate<void()>::Bind(this, &CameraController::MoveToStage2));
}

void CameraController::OnDisable() {
    StopListeningEvent<BattleStartEvent>(EngineOf(*this),
                                         Delegate<void()>::Bind(this, &CameraController::MoveToStage2));
}

float CameraController::FollowX(float squadX) {
    return std::clamp(squadX * SquadShare, -SideLimit, SideLimit);
}

float CameraController::SquadXSeenBesideCamera(float beside) {
    // squad - FollowX(squad) grows steadily (by 1 - SquadShare a unit while the camera follows,
    // by 1 once it stands at its limit), so each place beside the camera has one squad place.
    const float followed = SideLimit * (1 - SquadShare) / SquadShare;
    if (std::abs(beside) <= followed) return beside / (1 - SquadShare);
    return beside + (beside > 0 ? SideLimit : -SideLimit);
}

void CameraController::MoveToStage2() {
    SceneObject* point = _stage2Point.Get();
    if (!point) {
        Log::Warning("CameraController: no battle view point; the camera stays where it is");
        return;
    }
    SceneObject& camera = Object();
    // While it flies, the camera's sideways place is where the flight ends.
    _targetPosition = point->Position();
    boltsquad::MoveTo(camera, point->Position(), FlyInSeconds);
    // The controller may be gone when the tween ends; the handle then reads null.
    Handle<CameraController> self(this);
    boltsquad::RotateTo(camera, point->EulerAngles(), FlyInSeconds)->OnComplete([self] {
        if (!self) return;
        self->_targetPosition = self->Object().Position();
        self->_canMoveToTarget = true;
    });
}

void CameraController::OnFrame() {
    if (!_canMoveToTarget) return;
    const SceneObject* view = _stage2Point.Get();
    const ISquadRoster* roster = FindRole<ISquadRoster>(EngineOf(*this));
    const SceneObject* squad = roster ? roster->SquadObject() : nullptr;
    const glm::vec3 at = view ? view->Position() : Object().Position();
    _targetPosition = glm::vec3(FollowX(squad ? squad->Position().x : 0), at.y, at.z);
    Object().SetPosition(_targetPosition);
    // The battle view follows the screen's shape; the camera with it.
    if (view) Object().SetRotation(view->Rotation());
}

}  // namespace boltsquad
