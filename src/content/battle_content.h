#pragma once
// The battle in the game scene: the enemy groups read from assets/BotsGroup/, the coin, the
// wave manager with its outcome, and the coin shower with its landing spots.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "combat/enemy_bot_base.h"

namespace boltsquad {

class SceneObject;

inline constexpr const char* CoinTemplatePath = "Battle/Coin";
// Regular stages of every level; level 3 adds its closing fifth group.
inline constexpr int BattleStages = 4;

// One enemy of a group file, as read and checked.
struct EnemySpec {
    std::string Kind;
    glm::vec3 Position{0};
    float Health = 0;
    float HopDuration = 0;
    std::vector<glm::vec3> MovePoints;
    glm::vec3 AttackPoint{0};
    glm::vec3 RetreatPoint{0};
    std::optional<BaseEnemyState> State;
    std::optional<float> CoolDown;      // seconds between shots (pause between bursts) of every gun
    std::optional<float> BulletDamage;  // per bullet of its bullet guns
    std::optional<float> BeamDamage;    // per second of its beams
};

// Reads a group file's JSON. On a fault answers none and sets `problem` to the field and what
// is wrong with it ("enemies[2].health: expected a number above 0").
std::optional<std::vector<EnemySpec>> ReadEnemyGroup(const nlohmann::json& json, std::string& problem);

// Builds the group template at `path` from assets/{path}.json under `root`; false, with a
// warning naming the file and the field, for a missing, broken or incomplete file.
bool BuildEnemyGroup(SceneObject& root, const std::string& path);

void RegisterBattleTemplates();
void BuildBattleObjects(SceneObject& scene);

}  // namespace boltsquad
