#pragma once
// A body that the physics step moves: non-kinematic bodies integrate their velocity and angular
// velocity each step (and gravity when UseGravity is set); kinematic bodies stay where game code
// puts them. There is no collision response: bodies pass through each other and through
// colliders, and only trigger contacts are reported.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace boltsquad {

class RigidBody : public ComponentOf<RigidBody> {
public:
    glm::vec3 Velocity{0};         // world units per second
    glm::vec3 AngularVelocity{0};  // radians per second about world axes
    bool IsKinematic = false;
    // Off by default: the game's bodies are moved by their velocity alone.
    bool UseGravity = false;
    // Linear and angular damping per second; the velocity is scaled by 1 / (1 + drag * dt) each step.
    float Drag = 0;
    float AngularDrag = 0;

    // One physics step of length dt for a non-kinematic body; nothing for a kinematic one.
    void Integrate(float dt, glm::vec3 gravity);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsSlot _slot;  // in the world's body list while enabled
};

}  // namespace boltsquad
