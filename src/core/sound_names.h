/*
 * Gives each sound one compile-time text constant, so callers share a spelling instead of
 * repeating literals. The text is what has to agree with the clip's name; the constant's own name
 * matters only to the code.
 */
#pragma once
// The names the game plays its sounds by (the audio service's clips; content makes them).
namespace boltsquad {

namespace Sounds {
inline constexpr const char* Click = "click";
inline constexpr const char* Purchase = "purchase";
inline constexpr const char* PickUp = "pickup";
inline constexpr const char* Drop = "drop";
inline constexpr const char* Merge = "merge";
inline constexpr const char* ShotMachineGun = "shot_machinegun";
inline constexpr const char* ShotShotgun = "shot_shotgun";
// The text differs from the constant's name here, so look the clip up as "shot_laser".
inline constexpr const char* ShotBeam = "shot_laser";
inline constexpr const char* Hit = "hit";
inline constexpr const char* EnemyDeath = "enemy_death";
inline constexpr const char* CoinLand = "coin_land";
inline constexpr const char* CoinPaid = "coin_paid";
inline constexpr const char* StageCleared = "stage_cleared";
inline constexpr const char* FighterLost = "fighter_lost";
inline constexpr const char* LowHealth = "low_health";
inline constexpr const char* Win = "win";
inline constexpr const char* Lose = "lose";
// Music texts start with "music", while their constants end with it.
inline constexpr const char* BuildingMusic = "music_building";
inline constexpr const char* BattleMusic = "music_battle";
}  // namespace Sounds

}  // namespace boltsquad
