/*
 * Sways the bat lord's body with the leader's bearing from the world origin, read each frame
 * through a handle that is filled on the first frame.
 */
#include "combat/bat_lord_bot.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "combat/enemy_bots_manager.h"
#include "combat/player_bot.h"

namespace boltsquad {

void BatLordBot::OnFirstFrame() {
    EnemyBot1::OnFirstFrame();
    if (EnemyBotsManager* waves = EnemyBotsManager::Instance(EngineOf(*this)))
        if (boltsquad::PlayerBot* leader = waves->PlayerBot()) _playerTransform = &leader->Object();
}

void BatLordBot::OnFrame() {
    if (!_bodyTransform || !_playerTransform) return;
    const glm::vec3 leader = _playerTransform->Position();
    // A leader at x 3, z 3 has a bearing of 45 degrees, so the body turns by -7.5.
    const float degrees = -glm::degrees(std::atan2(leader.x, leader.z)) * TurnShare;
    _bodyTransform->SetRotation(EulerToQuat({0, degrees, 0}));
}

void BatLordBot::LookAtPlayer() {
    if (!_bodyTransform || !_playerTransform) return;
    _bodyTransform->LookAt(_playerTransform->Position(), Object().Up());
}

}  // namespace boltsquad
