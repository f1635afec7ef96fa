/*
 * Holds the switching off shared by enemy bots: Inactive halts the body, StandDown silences the
 * guns.
 */
#include "combat/enemy_bot_base.h"

#include "engine/core/scene_object.h"

namespace boltsquad {

void EnemyBotBase::OnFirstFrame() {
    BotBase::OnFirstFrame();
    _lastPosition = Object().Position();
}

void EnemyBotBase::Inactive() {
    _canMove = false;
    // Without a body only the flag changes. With one, kinematic mode keeps forces from moving it
    // and the zeroed velocities end its present motion.
    if (RigidBody* body = _rigidbody.Get()) {
        body->IsKinematic = true;
        body->Velocity = glm::vec3(0);
        body->AngularVelocity = glm::vec3(0);
    }
}

void EnemyBotBase::OnBeginMove() {
    _canMove = true;
    if (!_animator) return;
    _animator->SetBool("Run", true);
    _animator->SetBool("Idle", false);
}

void EnemyBotBase::StandDown() {
    for (const auto& gun : _guns)
        if (gun) gun->Silence();
}

}  // namespace boltsquad
