#include "content/levels.h"
#include "engine/render/mesh_part.h"

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/material.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

namespace boltsquad {

namespace {

// The battle runs along +z with the squad near x = 0; scenery stands beside that lane, outside
// the squad's sideways reach, so that it never blocks a shot, the pointer's ground ray or the
// squad itself. In the battle
// the scenery passes by with the ground and comes round again (SceneryScroll), so a layout
// repeats every LayoutLength, a multiple of each level's spacing, and reaches into the fog.
constexpr float LaneEdge = BattleLaneHalfWidth;
constexpr float LayoutLength = LevelLayoutLength;

// Both sides of the lane, mirrored, every `spacing` units along it.
template <class F>
void AlongTheLane(float spacing, F&& place) {
    int index = 0;
    for (float z = 2.0f; z < LayoutLength; z += spacing, ++index) {
        place(index, -1.0f, z);
        place(index, 1.0f, z);
    }
}

// Level 1, the scrapyard: low crates and rusty barrels, warm and dusty.
void BuildScrapyard(SceneObject& root) {
    const Colour crate(0.62f, 0.45f, 0.27f, 1), barrel(0.70f, 0.32f, 0.18f, 1),
        ground(0.55f, 0.50f, 0.40f, 1);
    MeshPart(root, "DustField", MeshKind::Box, ground, {0, -0.55f, LayoutLength / 2},
             {2 * LaneEdge + 16, 0.1f, LayoutLength + 8});
    AlongTheLane(6.0f, [&](int i, float side, float z) {
        const float x = side * (LaneEdge + 1.0f + static_cast<float>(i % 3) * 0.8f);
        if (i % 2 == 0) {
            const float size = 1.2f + static_cast<float>(i % 3) * 0.3f;
            MeshPart(root, "Crate", MeshKind::Box, crate, {x, size / 2 - 0.5f, z}, glm::vec3(size),
                     {0, 17.0f * i, 0});
        } else {
            MeshPart(root, "Barrel", MeshKind::Cylinder, barrel, {x, 0.1f, z}, {0.9f, 0.6f, 0.9f});
        }
    });
}

// Level 2, the foundry: tall chimneys and glowing furnace domes.
void BuildFoundry(SceneObject& root) {
    const Colour brick(0.48f, 0.20f, 0.16f, 1), glow(1.0f, 0.55f, 0.10f, 1), ground(0.25f, 0.22f, 0.22f, 1);
    MeshPart(root, "SlagFloor", MeshKind::Box, ground, {0, -0.55f, LayoutLength / 2},
             {2 * LaneEdge + 16, 0.1f, LayoutLength + 8});
    AlongTheLane(8.0f, [&](int i, float side, float z) {
        const float x = side * (LaneEdge + 2.0f);
        const float height = 3.0f + static_cast<float>(i % 2) * 1.5f;
        MeshPart(root, "Chimney", MeshKind::Cylinder, brick, {x, height - 0.5f, z}, {1.2f, height, 1.2f});
        MeshPart(root, "Furnace", MeshKind::Sphere, glow, {x - side * 1.8f, 0.2f, z + 3.0f}, glm::vec3(1.6f));
    });
}

// Level 3, the reactor: pale coolant towers and cyan pylons, cold and bright.
void BuildReactor(SceneObject& root) {
    const Colour tower(0.80f, 0.85f, 0.90f, 1), pylon(0.10f, 0.80f, 0.90f, 1), ground(0.16f, 0.20f, 0.28f, 1);
    MeshPart(root, "ShieldPlate", MeshKind::Box, ground, {0, -0.55f, LayoutLength / 2},
             {2 * LaneEdge + 16, 0.1f, LayoutLength + 8});
    AlongTheLane(10.0f, [&](int i, float side, float z) {
        const float x = side * (LaneEdge + 3.0f);
        MeshPart(root, "CoolingTower", MeshKind::Capsule, tower, {x, 2.0f, z}, {3.0f, 2.5f, 3.0f});
        MeshPart(root, "Pylon", MeshKind::Box, pylon, {side * (LaneEdge + 0.5f), 1.5f, z + 5.0f},
                 {0.3f, 4.0f, 0.3f}, {0, 0, side * 8.0f});
        if (i % 2 == 0)
            MeshPart(root, "Beacon", MeshKind::Sphere, pylon, {side * (LaneEdge + 0.5f), 3.7f, z + 5.0f},
                     glm::vec3(0.5f));
    });
}

}  // namespace

void RegisterLevelTemplates() {
    Resources::RegisterTemplate("Levels/Level_1", BuildScrapyard);
    Resources::RegisterTemplate("Levels/Level_2", BuildFoundry);
    Resources::RegisterTemplate("Levels/Level_3", BuildReactor);
}

}  // namespace boltsquad
