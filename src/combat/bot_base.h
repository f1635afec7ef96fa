#pragma once
// The base of every fighting robot, the squad's and the enemies': its side, its health and its
// died flag. Moving, stopping and dying belong to the concrete bot.
#include "combat/damageable.h"
#include "combat/team.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "engine/render/particle_effect.h"

namespace boltsquad {

// The bot's object is expected to carry a RigidBody; it is looked up on the first frame.
class BotBase : public ComponentKind<BotBase>, public virtual IHaveTeam {
public:
    const boltsquad::Team& Team() const override { return _team; }
    float MaxHealth() const { return _maxhealth; }
    float Health() const { return _health; }
    bool Died() const { return _died; }
    bool CanMove() const { return _canMove; }

    // Derived bots call this first from their own first-frame step.
    void OnFirstFrame() override;
    void OnPhysicsStep() override {}

    // Stop the bot's movement.
    virtual void Inactive() = 0;
    // Kill the bot; a second call changes nothing.
    virtual void Die() = 0;

    // ---- Authoring (templates and tests)
    void SetTeam(boltsquad::Team team) { _team = team; }
    void SetMaxHealth(float maxHealth) {
        _maxhealth = maxHealth;
        _health = maxHealth;
    }
    void SetAnimator(Animator* animator) { _animator = animator; }
    void SetDieParticle(ParticleEffect* effect) { _onDieParticle = effect; }
    void SetActivateParticle(ParticleEffect* effect) { _onActivateParticle = effect; }
    void SetBody(SceneObject* body) { _body = body; }
    SceneObject* Body() const { return _body.Get(); }
    Animator* GetAnimator() const { return _animator.Get(); }
    RigidBody* Rigidbody() const { return _rigidbody.Get(); }

protected:
    BotBase() = default;
    BotBase(const BotBase&) = default;

    // Start the bot's movement or its movement animation.
    virtual void Move() = 0;

    bool _testing = false;
    Handle<Animator> _animator;
    Handle<ParticleEffect> _onDieParticle;
    Handle<ParticleEffect> _onActivateParticle;
    Handle<SceneObject> _body;
    Handle<RigidBody> _rigidbody;
    bool _canMove = false;
    boltsquad::Team _team;
    float _maxhealth = 100;
    float _health = 100;
    bool _died = false;
};

}  // namespace boltsquad
