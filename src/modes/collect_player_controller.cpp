/*
 * Turns the sign of Move's y into the animator's state, the body's velocity and the camera's
 * place, once per physics step, with the idle flag carried between steps so that the animator
 * hears only of changes.
 */
#include "modes/collect_player_controller.h"

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"

namespace boltsquad {

void PlayerController::OnCreate() { _input.Input = std::make_unique<PlayerInput>(EngineOf(*this)); }

void PlayerController::OnEnable() {
    if (PlayerInput* input = Input()) input->Enable();
}

void PlayerController::OnDisable() {
    if (PlayerInput* input = Input()) input->Disable();
}

void PlayerController::OnFirstFrame() {
    const SceneObject* body = _bodyTransform.Get();
    const SceneObject* camera = _cameraTransform.Get();
    // Taken as body minus camera, so the walking step subtracts it: a body at (0, 0, 1.5) and a
    // camera at (0, 9, -4.5) give (0, -9, 6).
    if (body && camera) _cameraOffset = body->Position() - camera->Position();
}

void PlayerController::OnPhysicsStep() {
    const InputAction* move = Input() ? Input()->Main().Move() : nullptr;
    const float y = move ? move->ReadValue<glm::vec2>().y : 0;
    Animator* animator = _animator.Get();
    if (y > 0) {
        if (_isIdleKeyboard) {
            if (animator) {
                animator->SetTrigger("Run");
                animator->SetBool("Idle", false);
            }
            _isIdleKeyboard = false;
        }
        // The flag and the animator have changed by now, so without a body the controller still
        // counts as walking.
        SceneObject* body = _bodyTransform.Get();
        if (!body) return;
        const float step = EngineOf(*this).Time().FixedDeltaTime;
        if (RigidBody* rigidbody = _rigidbody.Get()) rigidbody->Velocity = body->Forward() * _speed * step;
        if (SceneObject* camera = _cameraTransform.Get())
            camera->SetPosition(body->Position() - _cameraOffset);
    } else if (!_isIdleKeyboard) {
        if (animator) animator->SetBool("Idle", true);
        _isIdleKeyboard = true;
    }
}

void PlayerController::OnDestroyed() {
    if (PlayerInput* input = Input()) input->Dispose();
    _input.Input.reset();
}

}  // namespace boltsquad
