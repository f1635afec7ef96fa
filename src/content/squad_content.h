#pragma once
// Squad building in the game scene: the grid with its cell template and drag surface, the
// squad container, the placement controller and the cursor that walks the cells without a pointer.
#include <glm/vec3.hpp>

namespace boltsquad {

class Camera;
class SceneObject;

inline constexpr const char* GridPlaceTemplatePath = "Grid/GridPlace";
// Where the grid's first cell stands; the cells run along +x and +z from it.
inline constexpr float GridOriginX = -2;
inline constexpr float GridOriginZ = 0;
// The game's grid: one layer of cells on the ground, so every cell is reachable from the drag
// surface and new fighters never stand in the air. The squad never holds more fighters than cells.
inline constexpr glm::ivec3 GridCounts{5, 1, 3};
inline constexpr int GridCellCount = GridCounts.x * GridCounts.y * GridCounts.z;
// How steeply the building view looks down on the grid: its drop per step forward.
inline constexpr float BuildingViewSlope = 2.2f;
// How high the building view keeps its fighters in frame: the leader's crest at level 1.
inline constexpr float FramedFighterHeight = 2;

void RegisterSquadTemplates();
void BuildSquadObjects(SceneObject& scene, Camera& camera);
// The keyboard's and the controller's cursor over a grid's cells, with its frame (the shop's floor
// has one too).
void BuildGridCursor(SceneObject& gridObject, Camera& camera);

}  // namespace boltsquad
