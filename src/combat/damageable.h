#pragma once
// The roles through which bots, bullets and guns recognise friend and foe and hand damage to
// each other, and the one rule that decides whether a weapon's hit reaches a target.
#include <cstdint>

#include <glm/vec3.hpp>

#include "combat/team.h"

namespace boltsquad {

class SceneObject;

// What a bullet touches; only Phontom changes anything (bullets pass through it).
enum class DamageableType : std::int32_t { Bot = 0, Phontom = 1, Bullet = 2 };

class IHaveTeam {
public:
    virtual ~IHaveTeam() = default;
    virtual const boltsquad::Team& Team() const = 0;
};

// Virtual base so that a bot that is both a BotBase (which has a team) and damageable has one team role.
class IDamageable : public virtual IHaveTeam {
public:
    virtual boltsquad::DamageableType DamageableType() const = 0;
    // A bullet's hit: its whole damage at once.
    virtual void ApplyDamage(float damage) = 0;
    // A beam's hit in one frame, with the world point the beam touches.
    virtual void ApplyDamage(float damage, glm::vec3 hitPoint) = 0;
};

class IDamageDealer {
public:
    virtual ~IDamageDealer() = default;
    virtual float Damage() const = 0;
};

enum class WeaponKind { Bullet, Beam };

// The damageable that a hit by a weapon of `weaponTeam` on `target` reaches, or null.
// Only a damageable on the touched object itself counts (not its parents or children); it must
// be of another side; bullets also pass through Phontom targets, beams do not look at the type.
// Bullets and beams both ask here, so the two can never disagree about friend and foe.
IDamageable* DamageTarget(const SceneObject& target, TeamIndex weaponTeam, WeaponKind weapon);

}  // namespace boltsquad
