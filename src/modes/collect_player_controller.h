#pragma once
// The walking character of the collecting mode: a physics body pushed along its forward axis
// while the "Move" action of its PlayerInput points up (W, or the stick forward), with a camera
// that keeps its first frame's offset from the body while it walks. It never turns by itself.
//
// Each physics step with Move's y above 0: the first such step after standing sets the
// animator's trigger "Run" and its flag "Idle" false; the body's velocity becomes its forward
// axis × _speed × the physics step's length (so _speed 1 is 0.02 units a second at the usual
// step), and the camera moves to the body's position − _cameraOffset. The first step with y at 0
// or below after walking sets "Idle" true and leaves the velocity to the body's drag.
//
// The controller owns its PlayerInput: made on creation, enabled and disabled with the
// controller, disposed when the controller is destroyed.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "modes/collect_player_input.h"

namespace boltsquad {

class PlayerController : public ComponentOf<PlayerController> {
public:
    float _speed = 1;
    Handle<SceneObject> _bodyTransform;
    Handle<SceneObject> _cameraTransform;
    Handle<RigidBody> _rigidbody;
    Handle<Animator> _animator;
    glm::vec3 _cameraOffset{0};
    bool _isIdleKeyboard = true;

    // The input actions; null before creation and after destruction.
    PlayerInput* Input() const { return _input.Input.get(); }
    bool IsWalking() const { return !_isIdleKeyboard; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    // A copy (of a template) makes its own input when it is created; it never shares one.
    struct OwnedInput {
        OwnedInput() = default;
        OwnedInput(const OwnedInput&) {}
        OwnedInput& operator=(const OwnedInput&) { return *this; }
        std::unique_ptr<PlayerInput> Input;
    };
    OwnedInput _input;
};

// Marks an object that moves goods about; it has no behaviour.
class IMover : public ComponentOf<IMover> {};

}  // namespace boltsquad
