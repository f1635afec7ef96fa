#pragma once
// The battlefield in the game scene: the ring of scrolling ground tiles, the battle view that
// the camera flies to, and the steering ground.
#include <glm/vec3.hpp>

#include "content/levels.h"

namespace boltsquad {

class SceneObject;

inline constexpr const char* GroundTileTemplatePath = "Battlefield/GroundTile";
inline constexpr int GroundTileCount = 12;
inline constexpr float GroundTileLength = 10;
// The steering ground: a plate under all the ground the battle view shows, on the steering
// layer, so a press anywhere on the ground steers: near the squad, at the screen's edges, or far
// ahead on an enemy (the squad lines up with the point under the pointer). These are its place
// and size for the portrait screen the view is framed for; SteeringStrip gives them for any
// screen.
inline constexpr glm::vec3 SteeringGroundCentre{0, -0.05f, 40};
inline constexpr glm::vec3 SteeringGroundSize{120, 0.1f, 120};
// Added to every steering point for the squad's target: the point under the pointer becomes the
// squad's middle (the grid's middle cell is 1 unit ahead of the squad's origin).
inline constexpr glm::vec3 SquadSteeringOffset{0, 0, -1};

struct CameraPlacement {
    glm::vec3 Position;
    glm::vec3 LookAt;
};
// Where the battle view stands for a screen of `aspect` (width / height): the squad near the
// bottom and the enemy groups ahead (up to z = 25) above it. Narrower screens step back so that
// the squad's whole sideways range stays in view; wider ones come down and closer, so the squad
// is larger, as far as the squad's range and the enemies' ground stay in view.
CameraPlacement BattleView(float aspect);

struct SteeringPlacement {
    glm::vec3 Centre;
    glm::vec3 Size;
};
// The steering ground for a screen of `aspect` seen through a camera of `fieldOfView` degrees:
// narrower screens step the battle view back and show ground nearer the camera (a tall phone's
// lower fifth lay beyond the portrait strip), so the strip's near end moves with the lowest
// ground the view shows; its far end stays. Screens as wide as the portrait one or wider keep
// the portrait strip.
SteeringPlacement SteeringStrip(float aspect, float fieldOfView);

void RegisterBattlefieldTemplates();
void BuildBattlefield(SceneObject& scene, SceneObject& camera);

}  // namespace boltsquad
