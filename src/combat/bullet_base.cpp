/*
 * Removes a projectile by destroying its whole object, not just the component.
 */
#include "combat/bullet_base.h"

#include "engine/core/instantiate.h"

namespace boltsquad {

// The qualifier is needed, since plain Destroy would find this method.
void BulletBase::Destroy() { boltsquad::Destroy(Object()); }

}  // namespace boltsquad
