/*
 * Assembles the squad-building part of a scene from engine objects and wires the components to
 * each other. The squad container is made first because both the grid and the placement controller
 * are handed it; the grid object comes next because the drag surface, drop marker and cursor frame
 * hang under it and are placed in its local space. The cell template is registered separately,
 * under the path by which the grid's setup loads it, so registration has to come before building.
 */
#include "content/squad_content.h"

#include "content/fighter_templates.h"
#include "engine/core/instantiate.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "squad/bots_parent.h"
#include "squad/drag_feedback.h"
#include "squad/grid_cursor.h"
#include "squad/grid_place.h"
#include "squad/next_grid.h"
#include "squad/placeables_system.h"

namespace boltsquad {
namespace {

// Shared by the grid and its drag surface so that they agree. The tile, marker and cursor sizes
// are written for a cell of 1 and don't follow this value.
constexpr glm::vec3 GridCellSize{1, 1, 1};
// A neutral slate: every fighter's colour (blue, red, green, gold) stands out against it.
const Colour GridTileColour{0.40f, 0.42f, 0.46f, 1};

void BuildGridPlace(SceneObject& root) {
    root.AddComponent<GridPlace>();
    // A flat tile under the cell's fighter; drawn only, the drag surface takes the pointer.
    SceneObject& tile = CreateObject("Tile", &root);
    // Half the thickness of 0.05 below the origin, which puts the top of a unit box at exactly y =
    // 0, the cell's ground level.
    tile.SetLocalPosition({0, -0.025f, 0});
    tile.SetLocalScale({0.9f, 0.05f, 0.9f});
    tile.AddComponent<MeshRenderer>(MeshKind::Box, Material("GridTile", GridTileColour));
}

}  // namespace

void BuildGridCursor(SceneObject& gridObject, Camera& camera) {
    GridCursor& cursor = gridObject.AddComponent<GridCursor>();
    cursor.SetCamera(&camera);
    // A white frame of four thin bars just inside the cell's edge, above its tile.
    SceneObject& frame = CreateObject("CursorFrame", &gridObject);
    Material look("CursorFrame", Colour(1, 1, 1, 1));
    look.SetFloat("_Unlit", 1);
    const float half = 0.47f, bar = 0.07f;
    // The x bars run the full 1.01 and own the corners; the z bars are 0.87 long, ending at 0.435,
    // where the x bars' inner edges lie (0.47 - 0.035), so no two bars overlap and flicker.
    const glm::vec3 bars[][2] = {{{0, 0, half}, {2 * half + bar, 0.03f, bar}},
                                 {{0, 0, -half}, {2 * half + bar, 0.03f, bar}},
                                 {{half, 0, 0}, {bar, 0.03f, 2 * half - bar}},
                                 {{-half, 0, 0}, {bar, 0.03f, 2 * half - bar}}};
    for (const auto& [at, size] : bars) {
        SceneObject& piece = CreateObject("CursorBar", &frame);
        piece.SetLocalPosition(at + glm::vec3(0, 0.03f, 0));
        piece.SetLocalScale(size);
        MeshRenderer& renderer = piece.AddComponent<MeshRenderer>(MeshKind::Box, look);
        renderer.CastShadow = false;
        // Visibility sits on the four bars, as the frame object handed to the cursor has no
        // renderer of its own.
        renderer.Visible = false;
    }
    cursor.SetFrame(&frame);
}

void RegisterSquadTemplates() { Resources::RegisterTemplate(GridPlaceTemplatePath, BuildGridPlace); }

void BuildSquadObjects(SceneObject& scene, Camera& camera) {
    SceneObject& squad = CreateObject("BotsParent", &scene);
    BotsParent& roster = squad.AddComponent<BotsParent>();
    roster.SetLeaderTemplate(Resources::Load(FighterTemplates::Leader));
    for (const WeaponKindRow& kind : WeaponKinds)
        roster.SetFighterTemplate(kind.WeaponID, Resources::Load(kind.FighterTemplate));
    roster.SetTargetPosition(squad.Position());

    SceneObject& gridObject = CreateObject("NextGrid", &scene);
    // Five cells of size 1 starting at x = -2 end at x = 2, so the grid is centred on x = 0.
    gridObject.SetPosition({GridOriginX, 0, GridOriginZ});
    NextGrid& grid = gridObject.AddComponent<NextGrid>();
    grid.SetPointsCount(GridCounts);
    grid.SetCellSize(GridCellSize);
    grid.SetGridPlaceTemplate(Resources::Load(GridPlaceTemplatePath));
    grid.SetPlayerBot(Resources::Load(FighterTemplates::Leader));
    grid.SetBotsParent(&squad);
    grid.SetCamera(&camera);

    // The drag surface: a thin slab under every cell with half a cell to spare around them.
    SceneObject& surface = CreateObject("DragSurface", &gridObject);
    surface.SetLayer(DragSurfaceLayer);
    // The distance between the first and last cell centres: n cells have n - 1 steps, so 5 by 3
    // cells give (4, 0, 2).
    const glm::vec3 span = glm::vec3(GridCounts - 1) * GridCellSize;
    surface.SetLocalPosition({span.x / 2, -0.05f, span.z / 2});
    BoxCollider& slab = surface.AddComponent<BoxCollider>();
    // Adding one whole cell gives 5 by 3, half a cell beyond the outer centres on each side; with
    // the centre at y = -0.05 the slab's top is level with the tiles' at 0.
    slab.Size = {span.x + GridCellSize.x, 0.1f, span.z + GridCellSize.z};

    SceneObject& placement = CreateObject("PlaceablesSystem", &scene);
    PlaceablesSystem& controller = placement.AddComponent<PlaceablesSystem>();
    controller.SetCamera(&camera);
    controller.SetPlaceablesParent(&squad);
    controller.SetCreatePoint(&gridObject);
    controller.SetMaterials(Material("OnDrag", Colour(0.4f, 1, 0.4f, 0.8f)),
                            Material("OnForbiddenZone", Colour(1, 0.3f, 0.3f, 0.8f)));

    // The drag's marker: a bright flat plate over the previewed cell's tile, hidden until a drag.
    SceneObject& marker = CreateObject("DropMarker", &gridObject);
    marker.SetLocalScale({0.96f, 0.012f, 0.96f});
    Material look("DropMarker", DragFeedback::CellColour);
    look.SetFloat("_Unlit", 1);
    MeshRenderer& plate = marker.AddComponent<MeshRenderer>(MeshKind::Box, look);
    plate.CastShadow = false;
    plate.Visible = false;
    placement.AddComponent<DragFeedback>().SetMarker(&plate);
    BuildGridCursor(gridObject, camera);
}

}  // namespace boltsquad
