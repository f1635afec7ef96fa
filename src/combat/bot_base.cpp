/*
 * Fills health to the maximum and caches the RigidBody on the first frame.
 */
#include "combat/bot_base.h"

#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"

namespace boltsquad {

void BotBase::OnFirstFrame() {
    _health = _maxhealth;
    _rigidbody = Object().GetComponent<RigidBody>();
}

}  // namespace boltsquad
