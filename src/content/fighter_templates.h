#pragma once
// Paths of the fighter, gun and bullet templates, for Resources::Load.
namespace boltsquad::FighterTemplates {

inline constexpr const char* Leader = "Bots/PlayerBotGeneral";
inline constexpr const char* MachineGunner = "Bots/PlayerBotMachineganer";
inline constexpr const char* Laser = "Bots/PlayerBotLaser";
inline constexpr const char* ShotGunner = "Bots/PlayerBotShotGun";

inline constexpr const char* MachineGunBullet = "Bots/Bullets/MachineGunBullet";
inline constexpr const char* ShotGunBullet = "Bots/Bullets/ShotGunBullet";
// The leader's health bar segment (an Image).
inline constexpr const char* HealthBarSegment = "Bots/HealthBarSegment";

}  // namespace boltsquad::FighterTemplates
