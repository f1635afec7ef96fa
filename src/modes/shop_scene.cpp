/*
 * Builds the shop in code, registers it, and reports its state as JSON. RegisterShopScene puts the
 * templates in place first, because BuildShopScene loads the floor cell and the furniture through
 * Resources. The build goes from the camera and the room to the grid, then the placement
 * controller, then the interface, whose director and buttons act on that controller. ShopDump
 * keeps no pointers from the build: it finds the objects again by name, so names used in both
 * places must stay equal.
 */
#include "modes/shop_scene.h"

#include <cmath>
#include <string>

#include "core/layers.h"
#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "modes/dump_numbers.h"
#include "modes/scene_exit.h"
#include "modes/shop_director.h"
#include "modes/shop_furniture.h"
#include "modes/shop_scroll_panel.h"
#include "modes/shop_scroll_panel_item.h"
#include "modes/shop_swipe_screen.h"
#include "screens/resource_loader.h"
#include "squad/grid_place.h"
#include "squad/next_grid.h"
#include "squad/placeables_system.h"

namespace boltsquad {

namespace {

// ShopDump looks for the scene's root by this name, and for the placed objects under
// FurnitureParentName.
constexpr const char* RootName = "Shop";
constexpr const char* FloorCellPath = "Shop/FloorCell";
constexpr const char* FurnitureParentName = "Furniture";

// The room's floor stands a little above the world's ground, which the window draws everywhere.
constexpr float FloorTop = 0.1f;
// The floor's grid: 5 × 5 cells of 1.2, from (-2.4, -, -1.2) to (2.4, -, 3.6).
const glm::ivec3 Cells{5, 1, 5};
constexpr float CellSize = 1.2f;
// This is the middle of the first cell, not its corner: the fifth lies at -2.4 + 4 × 1.2 = 2.4,
// and the floor's outer edges are half a cell further out, at -3 and 3.
const glm::vec3 GridOrigin{-2.4f, FloorTop, -1.2f};
// Two by two cells in the far right corner where nothing may stand.
const glm::vec3 ForbiddenCentre{1.8f, FloorTop, 3.0f};
const glm::vec3 ForbiddenSize{2.3f, 0.6f, 2.3f};

const Colour Caption(0.86f, 0.89f, 0.96f, 1);
const Colour Dim(0.62f, 0.67f, 0.78f, 1);

// The panel's entries, the swipe area and the two buttons are all measured from this height, so
// they move with it.
constexpr float PanelHeight = 330;
constexpr float EntryWidth = 230;
constexpr float EntrySpacing = 20;

void BuildFloorCell(SceneObject& root) {
    root.AddComponent<GridPlace>();
    SceneObject& tile = CreateObject("Tile", &root);
    tile.SetLocalPosition({0, -0.01f, 0});
    tile.SetLocalScale({1.12f, 0.02f, 1.12f});
    tile.AddComponent<MeshRenderer>(MeshKind::Box, Material("FloorCell", Colour(0.78f, 0.70f, 0.58f, 1)));
}

void BuildRoom(SceneObject& root) {
    SceneObject& floor = CreateObject("Floor", &root);
    // The slab's top is at FloorTop - 0.06 + 0.05, which is 0.01 below the tops of the tiles.
    // Level faces would flicker against each other.
    floor.SetPosition({0, FloorTop - 0.06f, 1.2f});
    floor.SetLocalScale({9, 0.1f, 9});
    floor.AddComponent<MeshRenderer>(MeshKind::Box, Material("Floor", Colour(0.55f, 0.42f, 0.30f, 1)));
    for (float x : {-4.5f, 4.5f}) {
        SceneObject& wall = CreateObject("SideWall", &root);
        wall.SetPosition({x, 1.0f, 1.2f});
        wall.SetLocalScale({0.15f, 2.0f, 9});
        wall.AddComponent<MeshRenderer>(MeshKind::Box, Material("Wall", Colour(0.80f, 0.78f, 0.72f, 1)));
    }
    SceneObject& back = CreateObject("BackWall", &root);
    back.SetPosition({0, 1.5f, 5.7f});
    // The extra 0.15 is one wall thickness: the back wall reaches 4.575 to each side, the outer
    // faces of the side walls, and so closes the corners.
    back.SetLocalScale({9.15f, 3.0f, 0.15f});
    back.AddComponent<MeshRenderer>(MeshKind::Box, Material("Wall", Colour(0.86f, 0.84f, 0.78f, 1)));

    // What the pointer's ray hits over the cells.
    SceneObject& surface = CreateObject("DragSurface", &root);
    surface.SetLayer(DragSurfaceLayer);
    // The 2.4 is two cells, from the first cell's middle to the grid's; it has to be changed by
    // hand if Cells or CellSize changes. The box is 0.1 high and centred 0.05 down, so its top
    // lies exactly at FloorTop.
    surface.SetPosition(GridOrigin + glm::vec3(2.4f, -0.05f, 2.4f));
    BoxCollider& box = surface.AddComponent<BoxCollider>();
    box.Size = {Cells.x * CellSize, 0.1f, Cells.z * CellSize};

    SceneObject& forbidden = CreateObject("ForbiddenPatch", &root);
    forbidden.SetLayer(ForbiddenZoneLayer);
    // A box is centred on its object, so it is raised by half its height: it fills 0.1 to 0.7,
    // where furniture standing on those cells must touch it.
    forbidden.SetPosition(ForbiddenCentre + glm::vec3(0, ForbiddenSize.y * 0.5f, 0));
    BoxCollider& zone = forbidden.AddComponent<BoxCollider>();
    zone.IsTrigger = true;  // the pointer's ray passes through to the cells
    zone.Size = ForbiddenSize;
    SceneObject& look = CreateObject("ForbiddenLook", &forbidden);
    // Relative to the raised zone this puts the red sheet's middle 0.02 above the floor; it spans
    // 0.11 to 0.13, just over the tiles, which show through its 0.55 alpha.
    look.SetLocalPosition({0, -ForbiddenSize.y * 0.5f + 0.02f, 0});
    look.SetLocalScale({ForbiddenSize.x, 0.02f, ForbiddenSize.z});
    look.AddComponent<MeshRenderer>(MeshKind::Box, Material("Forbidden", Colour(0.85f, 0.22f, 0.20f, 0.55f)));
}

// The click calls the given method on this very director, so the director has to exist before its
// buttons. Both hang under the scene's root.
SceneObject& AddButton(SceneObject& parent, const char* name, const char* label, glm::vec2 anchor,
                       glm::vec2 position, Colour colour, ShopDirector& director,
                       void (ShopDirector::*onClick)()) {
    SceneObject& button = CreateObject(name, &parent);
    button.AddComponent<UiRect>().Place(anchor, position, {320, 120});
    button.AddComponent<Image>().SetColour(colour);
    button.AddComponent<Button>().OnClick().AddListener(Delegate<void()>::Bind(&director, onClick));
    SceneObject& text = CreateObject(std::string(name) + "Text", &button);
    text.AddComponent<UiRect>().Stretch();
    Text& value = text.AddComponent<Text>(label, 52);
    value.Alignment = UiAlignment::MiddleCenter;
    return button;
}

Text& AddText(SceneObject& parent, const char* name, const std::string& value, int size, glm::vec2 anchor,
              glm::vec2 position, glm::vec2 box, Colour colour) {
    SceneObject& object = CreateObject(name, &parent);
    object.AddComponent<UiRect>().Place(anchor, position, box);
    Text& text = object.AddComponent<Text>(value, size);
    text.Alignment = UiAlignment::MiddleCenter;
    text.SetColour(colour);
    return text;
}

// The panel along the bottom: a scroll view of one entry per kind, each a picture of its model
// (filled in by the loader after the scene starts) over its name.
void BuildPanel(SceneObject& canvas, SceneObject& root) {
    SceneObject& panel = CreateObject("ShopPanel", &canvas);
    UiRect& panelRect = panel.AddComponent<UiRect>();
    // Anchored along the whole bottom edge, so a width delta of 0 means as wide as the canvas; the
    // pivot at the bottom makes the panel grow upwards.
    panelRect.SetAnchors({0, 0}, {1, 0});
    panelRect.SetPivot({0.5f, 0});
    panelRect.SetSizeDelta({0, PanelHeight});
    panel.AddComponent<Image>().SetColour({0.10f, 0.12f, 0.17f, 0.94f});
    ScrollRect& view = panel.AddComponent<ScrollRect>();
    panel.AddComponent<ScrollPanel>();

    const std::vector<PlaceableID> kinds = FurnitureKinds();
    SceneObject& content = CreateObject("ShopPanelContent", &panel);
    UiRect& contentRect = content.AddComponent<UiRect>();
    // One gap before each entry and one after the last: 12 kinds give 20 + 12 × 250 = 3020.
    const float width = EntrySpacing + static_cast<float>(kinds.size()) * (EntryWidth + EntrySpacing);
    contentRect.Place({0, 0.5f}, {0, 0}, {width, PanelHeight}, {0, 0.5f});
    view.Content = &contentRect;

    ResourceLoader& loader = CreateObject("ShopPictures", &root).AddComponent<ResourceLoader>();
    loader._delay = 0.05f;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const PlaceableID kind = kinds[i];
        // This needs the furniture templates to be registered. If one does not load, its entry
        // still shows a picture and a label but gets no ScrollPanelItem.
        SceneObject* original = Resources::Load(FurnitureTemplatePath(kind));
        PlaceableObject* placeable = original ? original->GetComponent<PlaceableObject>() : nullptr;
        const std::string name = "ShopItem" + std::to_string(i);
        SceneObject& entry = CreateObject(name, &content);
        // The left edge of entry i is at 20 + i × 250, so entry 3 starts at 770.
        entry.AddComponent<UiRect>().Place(
            {0, 0.5f}, {EntrySpacing + static_cast<float>(i) * (EntryWidth + EntrySpacing), 0},
            {EntryWidth, PanelHeight - 50}, {0, 0.5f});
        entry.AddComponent<Image>().SetColour({0.20f, 0.24f, 0.33f, 1});
        if (placeable) entry.AddComponent<ScrollPanelItem>(*placeable);
        SceneObject& picture = CreateObject(name + "Picture", &entry);
        picture.AddComponent<UiRect>().Place({0.5f, 1}, {0, -10}, {EntryWidth - 20, EntryWidth - 20},
                                             {0.5f, 1});
        Image& image = picture.AddComponent<Image>("Soft");
        // The picture and the label let the pointer through, so a press lands on the entry, which
        // carries the ScrollPanelItem.
        image.RaycastTarget = false;
        image.SetColour({1, 1, 1, 1});
        loader.Items.push_back({&image, FurniturePictureName(kind)});
        Text& label = AddText(entry, (name + "Label").c_str(), FurnitureLabel(kind), 34, {0.5f, 0}, {0, 30},
                              {EntryWidth, 50}, Caption);
        label.RaycastTarget = false;
    }
}

// Hands the swipe screen back through `swipe`, because the controller must exist before the
// interface that uses it, yet needs the screen made here.
void BuildInterface(SceneObject& root, PlaceablesSystem& controller, SwipeScreen*& swipe) {
    SceneObject& canvasObject = CreateObject("ShopCanvas", &root);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.ScaleMode = CanvasScaleMode::ScaleWithShorterSide;
    ShopDirector& director = CreateObject("ShopDirector", &root).AddComponent<ShopDirector>();
    director.SetController(controller);

    AddText(canvasObject, "ShopHeading", "SHOP", 84, {0.5f, 1}, {0, -70}, {1000, 100}, Caption);
    Text& hint =
        AddText(canvasObject, "ShopHint", ShopDirector::PlaceHint, 38, {0.5f, 1}, {0, -160}, {1040, 60}, Dim);
    director.SetHint(hint);

    // Above the panel and below the title, shown only while an object is being turned.
    SceneObject& area = CreateObject("SwipeArea", &canvasObject);
    UiRect& areaRect = area.AddComponent<UiRect>();
    areaRect.SetAnchors({0, 0}, {1, 1});
    areaRect.SetPivot({0.5f, 0});
    // The area is stretched over the canvas and then cut: it starts 500 up and is 700 shorter. On
    // a canvas 1920 high it covers 500 to 1720, leaving 200 for the title and a strip of 170 above
    // the panel, with the buttons placed halfway up it.
    areaRect.SetAnchoredPosition({0, PanelHeight + 170});
    areaRect.SetSizeDelta({0, -(PanelHeight + 170 + 200)});
    area.AddComponent<Image>().SetColour({1, 1, 1, 0.04f});
    swipe = &area.AddComponent<SwipeScreen>();

    SceneObject& done = AddButton(canvasObject, "DoneButton", "Done", {0.5f, 0}, {-180, PanelHeight + 85},
                                  Colour(0.25f, 0.70f, 0.40f, 1), director, &ShopDirector::Done);
    SceneObject& remove =
        AddButton(canvasObject, "RemoveButton", "Remove", {0.5f, 0}, {180, PanelHeight + 85},
                  Colour(0.80f, 0.30f, 0.28f, 1), director, &ShopDirector::Remove);
    // The keyboard's first press, once a piece is fixed for turning, confirms it.
    done.GetComponent<Button>()->FocusPriority = 1;
    director.SetTurningWidgets(area, done, remove);
    BuildPanel(canvasObject, root);
}

// The turn about the vertical, 0 to 360 degrees.
double YAngle(const SceneObject& object) {
    // Turns the model's front, +z, and measures where it points: +z gives 0, +x gives 90, and -x
    // gives -90, which becomes 270.
    const glm::vec3 forward = object.Rotation() * glm::vec3(0, 0, 1);
    double degrees = glm::degrees(std::atan2(static_cast<double>(forward.x), static_cast<double>(forward.z)));
    if (degrees < 0) degrees += 360;
    const double r = std::round(degrees * 10) / 10;
    // Rounding to a tenth can reach 360 again: -0.02 becomes 359.98, then 360.0. It is reported as
    // 0, so that one direction does not have two values.
    return r >= 360 ? 0.0 : r;
}

}  // namespace

void BuildShopScene(Engine& engine) {
    SceneObject& root = engine.Scene().Create(RootName, nullptr);

    SceneObject& cameraObject = CreateObject("Main Camera", &root);
    // From here the camera looks towards +z and down at about 53 degrees (10.5 down over 7.9
    // along), so the larger z values are the far side of the room.
    cameraObject.SetPosition({0, 10.5f, -7.2f});
    cameraObject.LookAt({0, 0, 0.7f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.FieldOfView = 52;

    BuildRoom(root);
    SceneObject& furniture = CreateObject(FurnitureParentName, &root);
    SceneObject& createPoint = CreateObject("CreatePoint", &root);
    createPoint.SetPosition({50, 0, 0});  // out of sight until the copy reaches the floor

    SceneObject& gridObject = CreateObject("Grid", &root);
    gridObject.SetPosition(GridOrigin);
    NextGrid& grid = gridObject.AddComponent<NextGrid>();
    grid.PlacesLeader = false;
    grid.SetPointsCount(Cells);
    grid.SetCellSize({CellSize, CellSize, CellSize});
    // This comes to 0.72, a little more than the 0.6 from a cell's middle to its side.
    grid.SetSnappingDistance(CellSize * 0.6f);
    // The floor cell's template must already be registered, which RegisterShopScene does before it
    // registers the scene.
    grid.SetGridPlaceTemplate(Resources::Load(FloorCellPath));
    grid.SetCamera(&camera);

    PlaceablesSystem& controller = CreateObject("PlaceablesSystem", &root).AddComponent<PlaceablesSystem>();
    controller.SetMaterials(Material("OnDrag", {0.55f, 0.85f, 1.0f, 0.75f}),
                            Material("OnForbiddenZone", {1.0f, 0.30f, 0.28f, 0.8f}));
    controller.SetCamera(&camera);
    controller.SetPlaceablesParent(&furniture);
    controller.SetCreatePoint(&createPoint);
    SwipeScreen* swipe = nullptr;
    BuildInterface(root, controller, swipe);
    // Possible only now: `swipe` is null until BuildInterface has made the area.
    controller.SetSwipeScreen(swipe);
    AddSceneExit(root);
}

void RegisterShopScene() {
    RegisterFurnitureTemplates();
    Resources::RegisterTemplate(FloorCellPath, BuildFloorCell);
    Engine::RegisterScene(ShopSceneIndex, ShopSceneName, BuildShopScene);
}

// Works on a running scene without changing it. Without a live root or its controller the result
// is JSON null; a missing panel or swipe area only gives false, null or 0 in its own fields.
nlohmann::ordered_json ShopDump(Engine& engine) {
    SceneObject* root = nullptr;
    // A root waiting to be destroyed is passed over, so a scene on its way out is not reported. If
    // several live roots match, the last one counts.
    for (SceneObject* candidate : engine.Scene().Roots())
        if (candidate->Name() == RootName && !candidate->IsDestroyPending()) root = candidate;
    SceneObject* controllerObject = root ? root->FindDeep("PlaceablesSystem") : nullptr;
    const PlaceablesSystem* controller =
        controllerObject ? controllerObject->GetComponent<PlaceablesSystem>() : nullptr;
    if (!controller) return nullptr;
    const PlaceableObject* held = controller->SelectedPlaceable();

    nlohmann::ordered_json placed = nlohmann::ordered_json::array();
    if (SceneObject* parent = root->FindDeep(FurnitureParentName))
        for (SceneObject* object : parent->Children()) {
            const PlaceableObject* placeable = object->GetComponent<PlaceableObject>();
            // The held object is left out here because it has its own "held" field; objects about
            // to be destroyed no longer count as placed.
            if (!placeable || placeable == held || object->IsDestroyPending()) continue;
            nlohmann::ordered_json cell = nullptr;
            // The cell is given only when both sides agree, the object naming the place and the
            // place naming the object; otherwise it stays null. Three integers become a JSON
            // array, while the string-keyed pairs below become an object.
            if (const GridPlace* at = placeable->GetGridPlace(); at && at->Placeable() == placeable)
                cell = {at->PlaceID.i, at->PlaceID.j, at->PlaceID.k};
            placed.push_back({{"kind", EnumName(placeable->PlaceableID())},
                              {"cell", std::move(cell)},
                              {"yAngle", YAngle(*object)}});
        }

    const SceneObject* panelObject = root->FindDeep("ShopPanel");
    const ScrollPanel* panel = panelObject ? panelObject->GetComponent<ScrollPanel>() : nullptr;
    const ScrollPanelItem* last = panel ? panel->LastSelectedItem() : nullptr;
    const SceneObject* areaObject = root->FindDeep("SwipeArea");
    const SwipeScreen* swipe = areaObject ? areaObject->GetComponent<SwipeScreen>() : nullptr;

    nlohmann::ordered_json section;
    section["state"] = EnumName(controller->State());
    section["canRotate"] = controller->CanRotate();
    section["rotated"] = controller->Rotated;
    section["held"] = held ? nlohmann::ordered_json(EnumName(held->PlaceableID())) : nullptr;
    section["placed"] = std::move(placed);
    section["panelScroll"] = panel && panel->ScrollOn();
    section["lastSelected"] = last ? nlohmann::ordered_json(last->Object().Name()) : nullptr;
    section["swipe"] = {{"onDrag", swipe && swipe->IsOnDrag()},
                        {"delta", swipe ? DumpRounded(swipe->CurrentDelta()) : 0.0}};
    return section;
}

}  // namespace boltsquad
