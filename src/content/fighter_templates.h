#pragma once
// Paths of the fighter, gun and bullet templates, for Resources::Load.
#include "progress/weapon_kinds.h"

namespace boltsquad::FighterTemplates {

inline constexpr const char* Leader = "Bots/PlayerBotGeneral";
// The plain fighters, one per weapon kind (progress/weapon_kinds.h names their paths).
inline constexpr const char* MachineGunner = KindOf(WeaponID::machinegun).FighterTemplate;
inline constexpr const char* Laser = KindOf(WeaponID::laser).FighterTemplate;
inline constexpr const char* ShotGunner = KindOf(WeaponID::shotGun).FighterTemplate;

inline constexpr const char* MachineGunBullet = "Bots/Bullets/MachineGunBullet";
inline constexpr const char* ShotGunBullet = "Bots/Bullets/ShotGunBullet";
// The leader's health bar segment (an Image).
inline constexpr const char* HealthBarSegment = "Bots/HealthBarSegment";

}  // namespace boltsquad::FighterTemplates
