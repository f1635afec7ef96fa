#pragma once
// The scene layers that the game's logic relies on, named once for the game and its content.
// Templates and scenes put objects on them; pointer rays and the beam's ray choose by them.
#include <cstdint>

#include "engine/physics/physics.h"

namespace boltsquad {

// The held object: the pointer ray skips it, so it sees what lies under a dragged fighter.
inline constexpr int HeldObjectLayer = 2;
// Forbidden zones: a placeable that touches one cannot stay where it is.
inline constexpr int ForbiddenZoneLayer = 7;
// Placed objects: the fighters standing on the merge grid. Every object on it has a placeable.
inline constexpr int PlacedObjectLayer = 9;
// The merge grid's drag surface; in battle the same layer is the ground the squad is steered over.
inline constexpr int DragSurfaceLayer = 10;
inline constexpr int BattleGroundLayer = DragSurfaceLayer;
// The squad's bullets.
inline constexpr int SquadBulletLayer = 12;
// The enemies' bullets.
inline constexpr int EnemyBulletLayer = 11;
// The other layers that the beam's ray tests; what stands on them is the scenes' choice.
inline constexpr int BeamTargetLayerA = 8;
inline constexpr int BeamTargetLayerB = 13;
inline constexpr int BeamTargetLayerC = 14;
// The enemies' hit volumes, on a layer that the squad's beams test.
inline constexpr int EnemyLayer = BeamTargetLayerA;

// The pointer ray's layers: every layer but the held object's.
inline constexpr std::uint32_t PointerRayMask = AllLayers & ~LayerMask({HeldObjectLayer});
// The beam's layers (8, 10, 13 and 14).
inline constexpr std::uint32_t BeamLayerMask =
    LayerMask({BeamTargetLayerA, BattleGroundLayer, BeamTargetLayerB, BeamTargetLayerC});
static_assert(BeamLayerMask == 0x6500u);

}  // namespace boltsquad
