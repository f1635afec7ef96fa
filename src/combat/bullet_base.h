#pragma once
// The base of projectiles: damage, speed and side, all authored on the bullet template. A
// bullet knows nothing about who fired it.
#include "combat/damageable.h"
#include "combat/team.h"
#include "engine/core/component.h"

namespace boltsquad {

class BulletBase : public ComponentKind<BulletBase>, public virtual IHaveTeam {
public:
    const boltsquad::Team& Team() const override { return _team; }
    void OnFrame() override { Move(); }
    // One step of flight.
    virtual void Move() = 0;
    // Removes the bullet's object (at the end of the frame).
    virtual void Destroy();

    float Damage() const { return _damage; }
    float MoveSpeed() const { return _moveSpeed; }
    bool IsActive() const { return _isActive; }

    // ---- Authoring (templates and tests)
    void SetTeam(boltsquad::Team team) { _team = team; }
    void SetDamage(float damage) { _damage = damage; }
    void SetMoveSpeed(float speed) { _moveSpeed = speed; }

protected:
    BulletBase() = default;
    BulletBase(const BulletBase&) = default;

    float _damage = 1;
    float _moveSpeed = 1;
    bool _canMove = true;
    bool _isActive = true;
    boltsquad::Team _team;
};

}  // namespace boltsquad
