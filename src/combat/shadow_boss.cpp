/*
 * Takes the health first, then chooses between death and the hit display.
 */
#include "combat/shadow_boss.h"

namespace boltsquad {

void ShadowBoss::ApplyDamage(float damage) {
    LoseHealth(damage);
    if (_health <= 0) Die();
    else ShowHit();
}

}  // namespace boltsquad
