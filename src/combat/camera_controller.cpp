#include "combat/camera_controller.h"

#include <algorithm>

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
    ListenEvent<SteerEvent>(EngineOf(*this),
                            Delegate<void(glm::vec3)>::Bind(this, &CameraController::MoveTo));
}

void CameraController::OnDisable() {
    StopListeningEvent<BattleStartEvent>(EngineOf(*this),
                                         Delegate<void()>::Bind(this, &CameraController::MoveToStage2));
    StopListeningEvent<SteerEvent>(EngineOf(*this),
                                   Delegate<void(glm::vec3)>::Bind(this, &CameraController::MoveTo));
}

void CameraController::MoveToStage2() {
    SceneObject* point = _stage2Point.Get();
    if (!point) {
        Log::Warning("CameraController: no battle view point; the camera stays where it is");
        return;
    }
    SceneObject& camera = Object();
    // While it flies, the camera's sideways target is where the flight ends, so the squad, which
    // keeps within reach of it, ends the flight in the picture.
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

void CameraController::MoveTo(glm::vec3 point) {
    // The end of the flight would overwrite a target set before it.
    if (!_canMoveToTarget) return;
    const glm::vec3 position = Object().Position();
    _targetPosition = glm::vec3(std::clamp(point.x, -SideLimit, SideLimit), position.y, position.z);
}

void CameraController::OnFrame() {
    if (!_canMoveToTarget) return;
    const float t = std::clamp(Time::DeltaTime(EngineOf(*this)) * FollowRate, 0.0f, 1.0f);
    const glm::vec3 position = Object().Position();
    Object().SetPosition(position + (_targetPosition - position) * t);
}

}  // namespace boltsquad
