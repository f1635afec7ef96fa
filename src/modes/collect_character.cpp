/*
 * Adds turning, a field edge and a following camera to the body that a PlayerController walks.
 * Turning happens in the physics step; the run flag, the zone and the camera are handled in the
 * frame step, in that order, so the camera follows the position already held inside the zone. Stop
 * disables the controller, which also ends the turning, because OnPhysicsStep checks that it is
 * active.
 */
#include "modes/collect_character.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "modes/collect_play_zone.h"
#include "modes/collect_player_controller.h"

namespace boltsquad {

float CollectCharacter::Facing() const {
    const PlayerController* controller = _controller.Get();
    const SceneObject* body = controller ? controller->_bodyTransform.Get() : nullptr;
    const glm::vec3 forward = body ? body->Forward() : Object().Forward();
    // With x first, the angle runs from +z towards +x: a forward of (1, 0, 0) gives 90, and (-1,
    // 0, 0) gives -90, which becomes 270.
    float degrees = glm::degrees(std::atan2(forward.x, forward.z));
    if (degrees < 0) degrees += 360;
    // Adding 360 to a tiny negative angle can round to exactly 360, which has to read as 0 to stay
    // in range.
    return degrees >= 360 ? 0 : degrees;
}

void CollectCharacter::Stop() {
    PlayerController* controller = _controller.Get();
    if (!controller) return;
    controller->SetEnabled(false);
    if (RigidBody* body = controller->_rigidbody.Get()) body->Velocity = glm::vec3(0);
    if (Animator* animator = controller->_animator.Get()) {
        animator->SetBool("Idle", true);
        animator->SetBool("Run", false);
    }
    controller->_isIdleKeyboard = true;
    _running = false;
}

void CollectCharacter::OnPhysicsStep() {
    PlayerController* controller = _controller.Get();
    if (!controller || !controller->IsActiveAndEnabled() || !controller->Input()) return;
    const InputAction* move = controller->Input()->Main().Move();
    SceneObject* body = controller->_bodyTransform.Get();
    if (!move || !body) return;
    const float x = move->ReadValue<glm::vec2>().x;
    const float step = EngineOf(*this).Time().FixedDeltaTime;
    // At a full push, 150 degrees a second and a step of 0.02 s turn the body by 3 degrees about
    // the world's y axis.
    if (x != 0) body->Rotate({0, x * _turnSpeed * step, 0}, Space::World);
}

void CollectCharacter::OnFrame() {
    PlayerController* controller = _controller.Get();
    SceneObject* body = controller ? controller->_bodyTransform.Get() : nullptr;
    if (!body) return;

    // The pose runs on the flag "Run"; the controller's "Run" is a trigger.
    if (Animator* animator = controller->_animator.Get(); animator && controller->IsWalking() != _running) {
        // The flag is written only when walking starts or stops; _running holds the value last
        // written.
        _running = controller->IsWalking();
        animator->SetBool("Run", _running);
    }

    if (PlayZone* zone = _zone.Get()) {
        glm::vec3 p = body->Position();
        // The zone is flat, so the world's z goes in as its y; that is why r.y and r.height bound
        // p.z below.
        if (!zone->IsInZone({p.x, p.z, 0})) {
            const ZoneRect& r = zone->_rect;
            // Just inside: the zone's far edges are open.
            p.x = std::clamp(p.x, r.x, std::nextafter(r.x + r.width, r.x));
            p.z = std::clamp(p.z, r.y, std::nextafter(r.y + r.height, r.y));
            body->SetPosition(p);
        }
    }

    if (SceneObject* camera = controller->_cameraTransform.Get())
        camera->SetPosition(body->Position() - controller->_cameraOffset);
}

}  // namespace boltsquad
