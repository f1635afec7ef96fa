#pragma once
// The level layouts: one scenery template per level at "Levels/Level_1" .. "Levels/Level_3".
namespace boltsquad {

inline constexpr int LevelLayoutCount = 3;

void RegisterLevelTemplates();

}  // namespace boltsquad
