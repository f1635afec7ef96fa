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
// The steering ground: a strip across the squad's part of the field, on the steering layer, as
// wide as the lane, so a press anywhere on the ground the battle view shows steers, also at the
// screen's edges with the camera at its side limit. It reaches back under the bottom of the view
// of a screen as narrow as 3:8, whose battle view steps back the most (tall phones show ground
// nearer the camera than 540 × 960 does). The squad's target adds the camera's x to the point and
// stays within reach of the camera, so the squad stays in the battle view.
inline constexpr glm::vec3 SteeringGroundCentre{0, -0.05f, -2.5f};
inline constexpr glm::vec3 SteeringGroundSize{2 * BattleLaneHalfWidth, 0.1f, 20};
// Added to every steering point for the squad's target: the point under the pointer becomes the
// squad's middle (the grid's middle cell is 1 unit ahead of the squad's origin).
inline constexpr glm::vec3 SquadSteeringOffset{0, 0, -1};

struct CameraPlacement {
    glm::vec3 Position;
    glm::vec3 LookAt;
};
// Where the battle view stands for a screen of `aspect` (width / height): the squad near the
// bottom and the enemy groups ahead (up to z = 25) above it. Narrower screens step back so that
// the squad's whole sideways range stays in view.
CameraPlacement BattleView(float aspect);

void RegisterBattlefieldTemplates();
void BuildBattlefield(SceneObject& scene, SceneObject& camera);

}  // namespace boltsquad
