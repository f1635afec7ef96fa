#pragma once
// The base of the enemy bots: the bot's guns and hit volumes, its hop duration, and the
// switching on and off that the wave's groups ask for. The tactic belongs to EnemyBot1.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/bot_base.h"
#include "combat/gun_base.h"
#include "core/enum_names.h"
#include "engine/core/handle.h"
#include "engine/physics/collider.h"

namespace boltsquad {

// The enemy's tactic: hopping between its move points, rushing to its attack point, standing
// there, or standing at its retreat point.
enum class BaseEnemyState : std::int32_t { Move = 0, MoveToAttack = 1, Attack = 2, Retreat = 3 };

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::BaseEnemyState, {boltsquad::BaseEnemyState::Move, "Move"},
                     {boltsquad::BaseEnemyState::MoveToAttack, "MoveToAttack"},
                     {boltsquad::BaseEnemyState::Attack, "Attack"},
                     {boltsquad::BaseEnemyState::Retreat, "Retreat"});

namespace boltsquad {

class EnemyBotBase : public ComponentKind<EnemyBotBase, BotBase> {
public:
    // Health to full, the body looked up, the position recorded.
    void OnFirstFrame() override;
    // Stops moving; a body is made kinematic and brought to rest.
    void Inactive() override;
    // The run animation; nothing in the battle calls it.
    virtual void OnBeginMove();
    // The stage of the bot's group has begun: the bot appears and fights.
    virtual void Activate() = 0;
    // The squad has fallen, or the bot itself: every gun goes quiet for good.
    void StandDown();

    float HopDuration() const { return _hopDuration; }
    const std::vector<Handle<GunBase>>& Guns() const { return _guns; }
    const std::vector<Handle<Collider>>& Colliders() const { return _colliders; }

    // ---- Authoring (templates, group files and tests)
    void SetHopDuration(float seconds) { _hopDuration = seconds; }
    void AddGun(GunBase& gun) { _guns.emplace_back(&gun); }
    void AddCollider(Collider* collider) { _colliders.emplace_back(collider); }

protected:
    EnemyBotBase() = default;
    EnemyBotBase(const EnemyBotBase&) = default;

    int _moveSpeed = 100;
    float _hopDuration = 3;
    std::vector<Handle<GunBase>> _guns;
    std::vector<Handle<Collider>> _colliders;
    glm::vec3 _lastPosition{0};
};

}  // namespace boltsquad
