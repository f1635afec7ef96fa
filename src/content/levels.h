#pragma once
// The level layouts: one scenery template per level at "Levels/Level_1" .. "Levels/Level_3".
namespace boltsquad {

inline constexpr int LevelLayoutCount = 3;
// Every layout repeats along the lane (+z) after this many units.
inline constexpr float LevelLayoutLength = 120;

void RegisterLevelTemplates();

}  // namespace boltsquad
