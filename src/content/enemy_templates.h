#pragma once
// Paths of the enemy kinds' templates and their bullets, for Resources::Load and the group files.
#include <string_view>

namespace boltsquad::EnemyTemplates {

inline constexpr const char* Shade = "Enemies/Shade";
inline constexpr const char* SpiderBot = "Enemies/SpiderBot";
inline constexpr const char* SpookBot = "Enemies/SpookBot";
inline constexpr const char* ShadowBoss = "Enemies/ShadowBoss";
inline constexpr const char* BatLordBot = "Enemies/BatLordBot";

inline constexpr const char* Bullet = "Enemies/Bullets/EnemyBullet";
inline constexpr const char* HeavyShell = "Enemies/Bullets/HeavyShell";

// The template of a kind named in a group file ("Shade", "SpiderBot", ...), or null.
const char* PathOfKind(std::string_view kind);
// The kind names a group file may use, for its error messages.
inline constexpr const char* KindNames = "Shade, SpiderBot, SpookBot, ShadowBoss, BatLordBot";

}  // namespace boltsquad::EnemyTemplates

namespace boltsquad {

void RegisterEnemyTemplates();

}  // namespace boltsquad
