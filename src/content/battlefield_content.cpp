#include "content/battlefield_content.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "combat/camera_controller.h"
#include "combat/paralax3d.h"
#include "combat/points_area.h"
#include "combat/scenery_scroll.h"
#include "content/levels.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_part.h"
#include "squad/bots_parent.h"

namespace boltsquad {
namespace {

constexpr float TileWidth = 120;
// The top of the ground, a hair below the grid's tiles and above the window's backdrop.
constexpr float GroundTop = -0.006f;
// Tile 0 stands behind the battle view's lowest visible ground, since the first recycle moves it
// at once; the ring then reaches far into the fog.
constexpr float NearestTileZ = -13;
// The portrait phone screen the battle view is framed for.
constexpr float PortraitAspect = 540.0f / 960.0f;

const Colour Plate{0.78f, 0.72f, 0.60f, 1};
const Colour Post{0.30f, 0.32f, 0.36f, 1};
const Colour Stripe{0.95f, 0.72f, 0.18f, 1};
const Colour Pebble{0.55f, 0.50f, 0.43f, 1};

// One tile: a plate of ground whose checker moves with it, edge posts and stripes along the
// lane, and a few pebbles, so the scrolling reads at every distance. Built facing +z; the scene
// turns it to face -z.
void BuildGroundTile(SceneObject& root) {
    SceneObject& plate = MeshPart(root, "Plate", MeshKind::Box, Plate, {0, GroundTop - 0.05f, 0},
                                  {TileWidth, 0.1f, GroundTileLength});
    Material* material = plate.GetComponent<MeshRenderer>()->GetMaterial();
    // Squares of 2.5 fit a tile exactly, so the checker runs on across the seams.
    material->SetFloat("_Tiles", 2.5f);
    material->SetFloat("_TileOrigin", 1);
    plate.GetComponent<MeshRenderer>()->CastShadow = false;
    for (float side : {-1.0f, 1.0f}) {
        for (float z : {-2.5f, 2.5f}) {
            SceneObject& post =
                MeshPart(root, "Post", MeshKind::Cylinder, Post,
                         {side * (BattleLaneHalfWidth + 0.7f), 0.25f, z}, {0.18f, 0.25f, 0.18f});
            MeshPart(post, "Cap", MeshKind::Sphere, Stripe, {0, 1.1f, 0}, {1.3f, 0.5f, 1.3f});
        }
        MeshPart(root, "EdgeStripe", MeshKind::Box, Stripe,
                 {side * (BattleLaneHalfWidth + 0.1f), GroundTop + 0.004f, 0},
                 {0.12f, 0.01f, GroundTileLength * 0.6f})
            .GetComponent<MeshRenderer>()
            ->CastShadow = false;
    }
}

// Pebbles differ from tile to tile (the same way every run), so the ring does not look repeated.
void AddPebbles(SceneObject& tile, int index) {
    for (int n = 0; n < 3; ++n) {
        const int k = index * 7 + n * 13;
        const float x = static_cast<float>((k * 37) % 90) / 10.0f - 4.5f;
        const float z = static_cast<float>((k * 53) % 80) / 10.0f - 4.0f;
        const float size = 0.18f + static_cast<float>(k % 5) * 0.05f;
        MeshPart(tile, "Pebble", MeshKind::Sphere, Pebble, {x, GroundTop + size * 0.15f, z},
                 {size, size * 0.45f, size * 0.8f}, {0, static_cast<float>(k * 29 % 180), 0});
    }
}

void BuildGround(SceneObject& scene) {
    SceneObject& groundObject = CreateObject("Paralax3D", &scene);
    Paralax3D& ground = groundObject.AddComponent<Paralax3D>();
    ground.SetSpeed(0);  // still while the squad is built
    ground.SetSegmentOffSet(GroundTileLength);
    const SceneObject* tileTemplate = Resources::Load(GroundTileTemplatePath);
    if (!tileTemplate) return;
    for (int i = 0; i < GroundTileCount; ++i) {
        // Facing -z: the tiles move towards the squad and the passed one goes to the far end.
        SceneObject& tile = Instantiate(*tileTemplate, glm::vec3(0, 0, NearestTileZ + GroundTileLength * i),
                                        EulerToQuat({0, 180, 0}), &groundObject);
        tile.SetName("GroundTile" + std::to_string(i));
        AddPebbles(tile, i);
        ground.AddTile(tile);
    }
}

}  // namespace

namespace {

// Whether a camera at `view` with the game's field of view, on a screen of `aspect`, shows
// `point` with a margin of a twentieth of the screen on every side.
bool Shows(const CameraPlacement& view, float aspect, glm::vec3 point) {
    const glm::vec3 forward = glm::normalize(view.LookAt - view.Position);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    const glm::vec3 up = glm::cross(forward, right);
    const glm::vec3 v = point - view.Position;
    const float depth = glm::dot(v, forward);
    if (depth <= 0.3f) return false;
    const float half = depth * std::tan(glm::radians(30.0f)) * 0.9f;
    return std::abs(glm::dot(v, up)) <= half && std::abs(glm::dot(v, right)) <= half * aspect;
}

// What the battle view must show, beside the camera's middle: the squad's whole width at its
// farthest steering (the camera following it), from the leader's bar at the squad's back to
// the heads of its front row, and the enemies' ground up to its far end.
bool ShowsTheBattle(const CameraPlacement& view, float aspect) {
    constexpr float squadSide = 5.1f;
    for (float x : {-squadSide, squadSide})
        for (glm::vec3 p : {glm::vec3(x, 0, -1), glm::vec3(x, 2.2f, 3.5f)})
            if (!Shows(view, aspect, p)) return false;
    for (float x : {-5.0f, 5.0f})
        for (glm::vec3 p : {glm::vec3(x, 0, 25), glm::vec3(x, 2.5f, 25)})
            if (!Shows(view, aspect, p)) return false;
    return true;
}

}  // namespace

CameraPlacement BattleView(float aspect) {
    const glm::vec3 lookAt{0, 0, 13};
    const glm::vec3 portrait{0, 14, -12};
    if (aspect <= PortraitAspect) {
        const float back = aspect > 0 ? PortraitAspect / aspect : 1.0f;
        return {lookAt + (portrait - lookAt) * back, lookAt};
    }
    // A wider screen has room beside the battle but none to spare above and below: the camera
    // comes down and closer, looking more steeply, so the squad grows while the ground from the
    // squad to the enemies still fills the height. It goes as close as the battle stays in view.
    const CameraPlacement wide{{0, 9, -4.6f}, {0, 0, 3.8f}};
    auto at = [&](float t) {
        return CameraPlacement{portrait + (wide.Position - portrait) * t,
                               lookAt + (wide.LookAt - lookAt) * t};
    };
    float shown = 0, hidden = 1;
    if (ShowsTheBattle(at(1), aspect)) return at(1);
    for (int n = 0; n < 20; ++n) {
        const float t = (shown + hidden) / 2;
        (ShowsTheBattle(at(t), aspect) ? shown : hidden) = t;
    }
    return at(shown);
}

namespace {

// Where the bottom edge of the battle view meets the ground (z), for the view's placement.
float LowestGroundZ(const CameraPlacement& view, float fieldOfView) {
    const glm::vec3 forward = glm::normalize(view.LookAt - view.Position);
    const float lowest = std::asin(std::clamp(-forward.y, -1.0f, 1.0f)) + glm::radians(fieldOfView) / 2;
    return view.Position.z + view.Position.y / std::tan(std::min(lowest, glm::radians(89.0f)));
}

}  // namespace

SteeringPlacement SteeringStrip(float aspect, float fieldOfView) {
    const float farEnd = SteeringGroundCentre.z + SteeringGroundSize.z / 2;
    const float portraitNearEnd = SteeringGroundCentre.z - SteeringGroundSize.z / 2;
    const float nearer = LowestGroundZ(BattleView(PortraitAspect), fieldOfView) -
                         LowestGroundZ(BattleView(aspect), fieldOfView);
    const float nearEnd = portraitNearEnd - std::max(0.0f, nearer);
    return {{SteeringGroundCentre.x, SteeringGroundCentre.y, (farEnd + nearEnd) / 2},
            {SteeringGroundSize.x, SteeringGroundSize.y, farEnd - nearEnd}};
}

void RegisterBattlefieldTemplates() { Resources::RegisterTemplate(GroundTileTemplatePath, BuildGroundTile); }

void BuildBattlefield(SceneObject& scene, SceneObject& cameraObject) {
    BuildGround(scene);
    // The level's side scenery passes by with the ground.
    if (SceneObject* levels = scene.Find("Levels"))
        levels->AddComponent<SceneryScroll>().Period = LevelLayoutLength;

    Camera* camera = cameraObject.GetComponent<Camera>();
    const CameraPlacement view = BattleView(camera ? camera->Aspect() : PortraitAspect);
    SceneObject& battleView = CreateObject("BattleView", &scene);
    battleView.SetPosition(view.Position);
    battleView.LookAt(view.LookAt);
    cameraObject.AddComponent<CameraController>().SetStage2Point(&battleView);

    // Takes rays only from the battle's start, so the grid's drag surface alone answers before.
    SceneObject& steering = CreateObject("SteeringGround", &scene);
    steering.SetLayer(PointsArea::GroundLayer);
    const SteeringPlacement placement =
        SteeringStrip(camera ? camera->Aspect() : PortraitAspect, camera ? camera->FieldOfView : 60);
    steering.SetPosition(placement.Centre);
    BoxCollider& strip = steering.AddComponent<BoxCollider>();
    strip.Size = placement.Size;
    strip.SetEnabled(false);
    steering.AddComponent<PointsArea>().SetCamera(camera);

    if (BotsParent* roster = BotsParent::Instance(EngineOf(scene))) roster->SetOffSet(SquadSteeringOffset);
}

}  // namespace boltsquad
