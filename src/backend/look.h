#pragma once
// The colours and light of the game's look, in one place so that the whole picture is tuned together.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace boltsquad::look {

inline constexpr glm::vec3 SkyTop{0.30f, 0.58f, 0.96f};
inline constexpr glm::vec3 SkyHorizon{0.80f, 0.91f, 1.00f};
inline constexpr glm::vec3 SkyBelow{0.70f, 0.80f, 0.90f};
inline constexpr glm::vec3 Fog = SkyHorizon;
inline constexpr float FogStart = 45;
inline constexpr float FogEnd = 140;

// Towards the light: from above, behind the default view and a little to the left.
inline constexpr glm::vec3 LightDirection{-0.35f, 0.85f, -0.40f};
inline constexpr glm::vec3 LightColour{0.56f, 0.54f, 0.50f};
inline constexpr glm::vec3 SkyAmbient{0.50f, 0.55f, 0.64f};
inline constexpr glm::vec3 GroundAmbient{0.34f, 0.31f, 0.29f};

// The backdrop ground: a plane of tiles just below y = 0 so that the scene's own floors win.
inline constexpr glm::vec4 Ground{0.80f, 0.74f, 0.62f, 1};
inline constexpr float GroundTile = 2.0f;
inline constexpr float GroundLevel = -0.02f;
inline constexpr float GroundExtent = 400;

// Shadow blobs: how dark their centres get and the heights over which they fade out.
inline constexpr float BlobStrength = 0.5f;
inline constexpr float BlobFadeHeight = 8;
inline constexpr float BlobHeight = 0.03f;

// Text drawn over the scene gets a dark outline so that it reads on any background.
inline constexpr glm::vec4 TextOutline{0.08f, 0.10f, 0.18f, 0.9f};

}  // namespace boltsquad::look
