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

// What a group file may ask of the battle; a file beyond these is refused, naming the field. The
// battlefield's box holds the lane (BattleLaneHalfWidth) and its ground (twelve tiles of 10
// along z) with room around; a pace faster than a twentieth of a second would let one enemy fill
// the battle with bullets, and the counts keep a stage's objects in the hundreds.
inline constexpr glm::vec3 BattlefieldMin{-50, -10, -50};
inline constexpr glm::vec3 BattlefieldMax{50, 50, 250};
struct EnemyLimits {
    static constexpr std::size_t MaxEnemies = 50;
    static constexpr std::size_t MaxMovePoints = 64;
    static constexpr double MinSeconds = 0.05;  // hop durations and cooldowns
    static constexpr double MaxSeconds = 600;
    static constexpr double MaxAmount = 1e6;  // health and damage
};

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
