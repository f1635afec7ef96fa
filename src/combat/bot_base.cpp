#include "combat/bot_base.h"

#include "engine/rigid_body.h"
#include "engine/scene_object.h"

namespace boltsquad {

void BotBase::OnFirstFrame() {
    _health = _maxhealth;
    _rigidbody = Object().GetComponent<RigidBody>();
}

}  // namespace boltsquad
