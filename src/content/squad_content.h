#pragma once
// Squad building in the game scene: the grid with its cell template and drag surface, the
// squad container and the placement controller.
namespace boltsquad {

class Camera;
class SceneObject;

inline constexpr const char* GridPlaceTemplatePath = "Grid/GridPlace";
// Where the grid's first cell stands; the cells run along +x and +z from it.
inline constexpr float GridOriginX = -2;
inline constexpr float GridOriginZ = 0;

void RegisterSquadTemplates();
void BuildSquadObjects(SceneObject& scene, Camera& camera);

}  // namespace boltsquad
