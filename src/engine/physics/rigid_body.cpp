/*
 * Velocity is updated before it moves the object, so gravity and drag already affect the same
 * step's position, and only bodies registered while enabled are stepped.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace boltsquad {

void RigidBody::Integrate(float dt, glm::vec3 gravity) {
    if (IsKinematic || !IsAttached()) return;
    if (UseGravity) Velocity += gravity * dt;
    // Dividing rather than subtracting never reverses the motion: drag 2 with dt 0.5 halves the
    // velocity.
    if (Drag > 0) Velocity *= 1.0f / (1.0f + Drag * dt);
    if (AngularDrag > 0) AngularVelocity *= 1.0f / (1.0f + AngularDrag * dt);
    SceneObject& o = Object();
    if (Velocity != glm::vec3(0)) o.SetPosition(o.Position() + Velocity * dt);
    float speed = glm::length(AngularVelocity);
    // Zero speed has no axis to divide by. Multiplying the turn on the left applies it about world
    // axes.
    if (speed > 0) {
        glm::quat turn = glm::angleAxis(speed * dt, AngularVelocity / speed);
        o.SetRotation(glm::normalize(turn * o.Rotation()));
    }
}

void RigidBody::OnEnable() {
    if (Engine* engine = Object().Store().Owner()) PhysicsWorld::Of(*engine).Register(*this);
}

void RigidBody::OnDisable() {
    if (_slot.Index < 0) return;
    if (Engine* engine = Object().Store().Owner()) PhysicsWorld::Of(*engine).Unregister(*this);
}

}  // namespace boltsquad
