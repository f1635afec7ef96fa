#include "combat/bullet_base.h"

#include "engine/core/scene_object.h"

namespace boltsquad {

void BulletBase::Destroy() { boltsquad::Destroy(Object()); }

}  // namespace boltsquad
