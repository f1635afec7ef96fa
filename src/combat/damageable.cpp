/*
 * Puts a hit through three tests in turn, each answering null on failure: a damageable on the
 * object, another team and, for bullets, a type other than Phontom.
 */
#include "combat/damageable.h"

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

IDamageable* DamageTarget(const SceneObject& target, TeamIndex weaponTeam, WeaponKind weapon) {
    auto* damageable = target.GetComponent<IDamageable>();
    if (!damageable) return nullptr;
    if (damageable->Team().TeamIndex() == weaponTeam) return nullptr;
    if (weapon == WeaponKind::Bullet && damageable->DamageableType() == DamageableType::Phontom)
        return nullptr;
    return damageable;
}

}  // namespace boltsquad
