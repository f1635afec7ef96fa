#pragma once
// The level layouts: one scenery template per level at "Levels/Level_1" .. "Levels/Level_3".
namespace boltsquad {

inline constexpr int LevelLayoutCount = 3;
// Every layout repeats along the lane (+z) after this many units.
inline constexpr float LevelLayoutLength = 120;
// Half the width of the battle's lane, which scenery never enters. Steering takes the squad's
// middle up to 5 units sideways (BotsParent::MaxSide) and the squad is about 2.5 units wide on
// each side of its middle; the rest is room.
inline constexpr float BattleLaneHalfWidth = 10.5f;

void RegisterLevelTemplates();

}  // namespace boltsquad
