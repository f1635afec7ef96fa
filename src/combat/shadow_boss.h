#pragma once
// The shadow boss: an enemy bot that shrugs bullets off. A bullet hit costs it health and shows
// the punch and the flash, but it neither flinches nor pauses its guns.
#include "combat/enemy_bot1.h"

namespace boltsquad {

class ShadowBoss : public ComponentOf<ShadowBoss, EnemyBot1> {
public:
    ShadowBoss() = default;

    void ApplyDamage(float damage) override;
    using EnemyBot1::ApplyDamage;
};

}  // namespace boltsquad
