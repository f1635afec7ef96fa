#include "content/art_catalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "content/enemy_templates.h"
#include "content/fighter_templates.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_canvas.h"
#include "modes/collect_goods.h"
#include "modes/shop_furniture.h"

namespace boltsquad {
namespace {

// The last part of a template's path names its picture ("Bots/PlayerBotLaser" is
// PlayerBotLaser.png), so the game finds a model's picture from its template.
std::string PictureName(const std::string& templatePath) {
    const auto slash = templatePath.find_last_of('/');
    return slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
}

// A copy of the template standing at `position` under `stage`, turned `yaw` degrees.
SceneObject* PlaceTemplate(SceneObject& stage, const char* path, glm::vec3 position = glm::vec3(0),
                           float yaw = 0) {
    SceneObject* original = Resources::Load(path);
    if (!original) return nullptr;
    SceneObject& copy = Instantiate(*original, &stage);
    copy.SetLocalPosition(position);
    copy.SetLocalEulerAngles({0, yaw, 0});
    return &copy;
}

// An enemy waits for its stage small and with its body hidden; in its picture it stands as it
// fights.
void Awaken(SceneObject& enemy) {
    enemy.SetLocalScale(glm::vec3(1));
    for (SceneObject* child : enemy.Children())
        if (child->Name() == "Root") child->SetActive(true);
}

// The model's portrait: the template alone, seen from in front (fighters face +z; enemies face
// the squad, -z, so they are turned about).
ArtPiece Portrait(const char* templatePath, bool enemy) {
    ArtPiece piece;
    piece.File = std::string(ArtsForAsyncLoadFolder) + PictureName(templatePath) + ".png";
    piece.Size = 256;
    piece.Build = [templatePath, enemy](SceneObject& stage) {
        SceneObject* model = PlaceTemplate(stage, templatePath, {}, enemy ? 180 : 0);
        if (model && enemy) Awaken(*model);
    };
    return piece;
}

// Head and shoulders, which read better than the whole model at an icon's size.
constexpr ArtView BustView{30, 10, 24, 0.02f, 0.42f};

// Each fighter kind whole, and its bust ("PlayerBotLaserBust.png") for small icons.
std::vector<ArtPiece> FighterPortraits() {
    std::vector<ArtPiece> pieces;
    std::vector<const char*> paths{FighterTemplates::Leader};
    for (const WeaponKindRow& kind : WeaponKinds) paths.push_back(kind.FighterTemplate);
    for (const char* path : paths) {
        pieces.push_back(Portrait(path, false));
        ArtPiece bust = Portrait(path, false);
        bust.File = std::string(ArtsForAsyncLoadFolder) + PictureName(path) + "Bust.png";
        bust.Size = 128;
        bust.View = BustView;
        pieces.push_back(std::move(bust));
    }
    return pieces;
}

std::vector<ArtPiece> EnemyPortraits() {
    std::vector<ArtPiece> pieces;
    for (const char* path : {EnemyTemplates::Shade, EnemyTemplates::SpiderBot, EnemyTemplates::SpookBot,
                             EnemyTemplates::ShadowBoss, EnemyTemplates::BatLordBot})
        pieces.push_back(Portrait(path, true));
    return pieces;
}

// The puzzle's picture: the leader before its squad, over the game's sky and ground, so that
// every piece of the cut picture shows something.
std::vector<ArtPiece> PuzzlePicture() {
    ArtPiece piece;
    piece.File = std::string(ArtsForAsyncLoadFolder) + "PuzzlePicture.png";
    piece.Size = 512;
    piece.Clear = false;
    piece.View = {20, 12, 30, 0.02f};
    piece.Build = [](SceneObject& stage) {
        PlaceTemplate(stage, FighterTemplates::Leader);
        PlaceTemplate(stage, FighterTemplates::MachineGunner, {-1.5f, 0, -1.0f}, 10);
        PlaceTemplate(stage, FighterTemplates::Laser, {1.5f, 0, -1.0f}, -10);
        PlaceTemplate(stage, FighterTemplates::ShotGunner, {0.3f, 0, -2.4f});
    };
    return {piece};
}

// A 128-pixel picture of each template, all seen from `view`: the picture's name (its file under
// ArtsForAsyncLoad/) and the template's path.
std::vector<ArtPiece> TemplatePictures(const std::vector<std::pair<std::string, std::string>>& namesAndPaths,
                                       ArtView view) {
    std::vector<ArtPiece> pieces;
    for (const auto& [name, path] : namesAndPaths) {
        ArtPiece piece;
        piece.File = std::string(ArtsForAsyncLoadFolder) + name + ".png";
        piece.Size = 128;
        piece.View = view;
        // Copied into a capture of its own name: clang (the fuzz build) cannot capture a structured binding.
        piece.Build = [templatePath = path](SceneObject& stage) {
            PlaceTemplate(stage, templatePath.c_str());
        };
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The shop panel's pictures: each piece of furniture, seen from a little above.
std::vector<ArtPiece> FurniturePictures() {
    std::vector<std::pair<std::string, std::string>> furniture;
    for (PlaceableID kind : FurnitureKinds())
        furniture.emplace_back(FurniturePictureName(kind), FurnitureTemplatePath(kind));
    return TemplatePictures(furniture, {35, 28, 24, 0.06f});
}

// The collecting mode's goods, each seen a little from above, for the icons of what the courier
// carries ("GoodsApple.png").
std::vector<ArtPiece> GoodsIcons() {
    std::vector<std::pair<std::string, std::string>> goods;
    for (MovableID kind : GoodsKinds()) goods.emplace_back(GoodsPictureName(kind), GoodsTemplatePath(kind));
    return TemplatePictures(goods, {25, 32, 24, 0.08f});
}

// The desktop icon: the leader at every size a desktop asks for.
std::vector<ArtPiece> DesktopIcons() {
    std::vector<ArtPiece> pieces;
    for (int size : {16, 32, 48, 64, 128, 256, 512}) {
        ArtPiece piece;
        const std::string side = std::to_string(size);
        piece.File =
            "packaging/icons/hicolor/" + side + "x" + side + "/apps/io.github.boltsquad.Boltsquad.png";
        piece.Size = size;
        piece.View = BustView;
        piece.Build = [](SceneObject& stage) { PlaceTemplate(stage, FighterTemplates::Leader); };
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The corners of the box each mesh covers, in the world.
std::vector<glm::vec3> MeshCorners(const SceneObject& stage) {
    std::vector<glm::vec3> points;
    for (const MeshRenderer* mesh : stage.GetComponentsInChildren<MeshRenderer>()) {
        const Material* material = mesh->MaterialCount() > 0 ? mesh->GetMaterial(0) : nullptr;
        if (!mesh->IsDrawn() || (material && material->GetColour().w < 0.01f)) continue;
        const SceneObject& object = mesh->Object();
        if (const MeshData* data = mesh->CustomMesh()) {
            for (const glm::vec3& p : data->Positions) points.push_back(object.TransformPoint(p));
            continue;
        }
        // Primitives: box and sphere of side 1; cylinder and capsule of height 2 along y.
        const bool tall = mesh->Kind == MeshKind::Cylinder || mesh->Kind == MeshKind::Capsule;
        const glm::vec3 half(0.5f, tall ? 1.0f : 0.5f, 0.5f);
        for (int i = 0; i < 8; ++i)
            points.push_back(object.TransformPoint(
                {i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z}));
    }
    return points;
}

// Places the camera on the view's direction so that every point lies inside the picture with
// the margin: first the distance that fits the points around their middle, then a move across
// the view that centres what they cover.
void Frame(SceneObject& cameraObject, const Camera& camera, const std::vector<glm::vec3>& points,
           const ArtView& view) {
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : points) low = glm::min(low, p), high = glm::max(high, p);
    const glm::vec3 centre = points.empty() ? glm::vec3(0, 1, 0) : (low + high) * 0.5f;
    const float yaw = glm::radians(view.Yaw), pitch = glm::radians(view.Pitch);
    const glm::vec3 towardsCamera(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                  std::cos(yaw) * std::cos(pitch));
    const glm::quat rotation = glm::quatLookAtLH(-towardsCamera, glm::vec3(0, 1, 0));
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0), up = rotation * glm::vec3(0, 1, 0),
                    forward = rotation * glm::vec3(0, 0, 1);
    const float tanHalf = std::tan(glm::radians(camera.FieldOfView) * 0.5f) * (1 - 2 * view.Margin);
    // A point at offset d across and f along the view fits at distance D when |d| <= (D + f) tanHalf.
    auto fitDistance = [&](glm::vec3 middle) {
        float distance = 0;
        for (const glm::vec3& p : points) {
            const glm::vec3 d = p - middle;
            const float along = glm::dot(d, forward);
            distance = std::max({distance, std::abs(glm::dot(d, right)) / tanHalf - along,
                                 std::abs(glm::dot(d, up)) / tanHalf - along});
        }
        return std::max(distance, camera.NearClip * 2);
    };
    float distance = fitDistance(centre);
    // Centre what the points cover on the picture, then fit again around the new middle.
    glm::vec2 lowScreen(1e9f), highScreen(-1e9f);
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - (centre - forward * distance);
        const float depth = std::max(glm::dot(d, forward), 1e-3f);
        const glm::vec2 s(glm::dot(d, right) / depth, glm::dot(d, up) / depth);
        lowScreen = glm::min(lowScreen, s), highScreen = glm::max(highScreen, s);
    }
    glm::vec3 middle = centre;
    if (!points.empty()) {
        const glm::vec2 shift = (lowScreen + highScreen) * 0.5f * distance;
        middle += right * shift.x + up * shift.y;
        distance = fitDistance(middle);
    }
    cameraObject.SetPosition(middle - forward * distance);
    cameraObject.SetRotation(rotation);
}

}  // namespace

std::vector<ArtPiece> ArtCatalogue() {
    std::vector<ArtPiece> all;
    for (auto group :
         {FighterPortraits, EnemyPortraits, PuzzlePicture, FurniturePictures, GoodsIcons, DesktopIcons})
        for (ArtPiece& piece : group()) all.push_back(std::move(piece));
    return all;
}

void StageArt(Engine& engine, const ArtPiece& piece, int pixels) {
    SceneObject& stage = engine.Scene().Create("ArtStage", nullptr);
    if (piece.Build) piece.Build(stage);
    // Overhead bars and stars tell a fighter's state in play; a portrait shows the model alone.
    for (Canvas* canvas : stage.GetComponentsInChildren<Canvas>()) canvas->Object().SetActive(false);
    SceneObject& cameraObject = engine.Scene().Create("ArtCamera", nullptr);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.FieldOfView = piece.View.FieldOfView;
    camera.SetViewport({pixels, pixels});
    std::vector<glm::vec3> points = MeshCorners(stage);
    if (piece.View.CropBelow > 0 && !points.empty()) {
        auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                               [](glm::vec3 a, glm::vec3 b) { return a.y < b.y; });
        const float cut = low->y + (high->y - low->y) * piece.View.CropBelow;
        std::erase_if(points, [cut](glm::vec3 p) { return p.y < cut; });
    }
    Frame(cameraObject, camera, points, piece.View);
}

}  // namespace boltsquad
