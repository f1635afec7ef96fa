#pragma once
// The bat lord: an enemy bot whose body turns with the squad's leader. Every frame the body's
// world rotation is a turn about the vertical axis by -atan2(x, z) / 6 degrees, with x and z the
// leader's world position: a slight sway towards the leader's side of the field. The bot's own
// position does not enter; once the leader is gone the body keeps its last turn.
#include "combat/enemy_bot1.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class BatLordBot : public ComponentOf<BatLordBot, EnemyBot1> {
public:
    BatLordBot() = default;

    static constexpr float TurnShare = 1.0f / 6.0f;

    // Also finds the leader (the wave manager's PlayerBot).
    void OnFirstFrame() override;
    void OnFrame() override;
    // Turns the body to face the leader squarely; nothing in the battle calls it.
    void LookAtPlayer();

    SceneObject* BodyTransform() const { return _bodyTransform.Get(); }

    // ---- Authoring (templates and tests)
    void SetBodyTransform(SceneObject* body) { _bodyTransform = body; }

private:
    Handle<SceneObject> _bodyTransform;
    Handle<SceneObject> _playerTransform;
};

}  // namespace boltsquad
