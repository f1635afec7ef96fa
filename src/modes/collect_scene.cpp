/*
 * Builds the collecting mode's scene in code and reports its state as JSON. RegisterCollectScene
 * makes the templates and the builder known; BuildCollectScene then creates one root, hangs the
 * camera, field, screen, zone, spawner and courier under it, and hands the parts to the director.
 * The Build helpers pass on the components that later steps need, some in small structs of plain
 * pointers that last only while the scene is built. The two dump functions keep no such pointers:
 * they find the root by its name at each call and search it for components.
 */
#include "modes/collect_scene.h"

#include <string>
#include <vector>

#include "core/enum_names.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_part.h"
#include "engine/render/procedural_pose.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "modes/collect_attached_widgets.h"
#include "modes/collect_carrier.h"
#include "modes/collect_character.h"
#include "modes/collect_countdown.h"
#include "modes/collect_delivery_zone.h"
#include "modes/collect_director.h"
#include "modes/collect_goods.h"
#include "modes/collect_grid_container.h"
#include "modes/collect_objects_spawner.h"
#include "modes/collect_play_zone.h"
#include "modes/collect_player_controller.h"
#include "modes/collect_temp_ui_manager.h"
#include "modes/dump_numbers.h"
#include "modes/scene_exit.h"
#include "screens/button_look.h"
#include "screens/buttons_handler.h"
#include "screens/pointer_button.h"

namespace boltsquad {

namespace {

// LoadedRoot finds the scene by this name, so the builder and the dumps must share it.
constexpr const char* RootName = "Collect";
constexpr const char* PointMarkerPath = "Collect/PointMarker";

const Colour White(1, 1, 1, 1);
const Colour Gold(1.0f, 0.84f, 0.25f, 1);
const Colour Dim(0.78f, 0.82f, 0.9f, 1);
const Colour Grass(0.42f, 0.68f, 0.33f, 1);
const Colour Sand(0.86f, 0.76f, 0.55f, 1);
const Colour Wood(0.55f, 0.38f, 0.22f, 1);
const Colour Teal(0.16f, 0.62f, 0.66f, 1);
const Colour Orange(0.98f, 0.55f, 0.16f, 1);

// The field, in world units on the ground (x across, z away from the camera): the market's
// delivery zone at its near end, three lanes of goods running away from it. The character
// cannot leave the field's rectangle.
constexpr float FieldLeft = -9, FieldRight = 9, FieldNear = -4, FieldFar = 16;
// The character starts 3 units from this centre and the zone's trigger reaches 1.6, so a round
// begins outside it even with the courier's radius of 0.42.
const glm::vec3 ZoneCentre{0, 0, -1.5f};
const glm::vec3 CharacterStart{0, 0, 1.5f};
constexpr float LaneXs[] = {-5, 0, 5};
constexpr float LaneZs[] = {4, 7, 10, 13};
// The goods of the field: two of each on the twelve spots of the lanes.
constexpr MovableID FieldGoods[] = {MovableID::apple, MovableID::waterMellon, MovableID::lemone,
                                    MovableID::cash,  MovableID::steak,       MovableID::coal};
// Body position − camera position: behind the character and above it, looking at the lane
// ahead of it.
const glm::vec3 CameraOffset{0, -9, 6};
// Added to the character's start for the camera's aim, which is then (0, 0, 4) and not the
// character at (0, 0, 1.5).
const glm::vec3 CameraLooksAhead{0, 0, 2.5f};

// ---- The field

void BuildGround(SceneObject& root) {
    // The box is 0.1 thick and centred at -0.05, so its top lies at height 0, where the posts and
    // the hut stand.
    MeshPart(root, "Grass", MeshKind::Box, Grass, {0, -0.05f, 6}, {400, 0.1f, 400});
    // Each strip runs from z 1.2 to 15.2 and so passes under all four spots of its lane.
    for (float x : LaneXs) MeshPart(root, "Lane", MeshKind::Box, Sand, {x, 0.005f, 8.2f}, {1.7f, 0.01f, 14});
    // Lies 0.001 higher than the lanes, so that the surfaces do not coincide and flicker where
    // they cross. Its width of 11.7 ends at the outer edges of the outer lanes: 5 + 0.85 on either
    // side.
    MeshPart(root, "Crossing", MeshKind::Box, Sand, {0, 0.006f, 1.4f}, {11.7f, 0.01f, 1.7f});
}

// Posts and rails along the field's edge (the near edge stays open behind the market).
void BuildFence(SceneObject& root, PlayZone& zone) {
    SceneObject& fence = CreateObject("Fence", &root);
    auto post = [&](float x, float z) {
        MeshPart(fence, "Post", MeshKind::Box, Wood, {x, 0.4f, z}, {0.16f, 0.8f, 0.16f});
    };
    // From -4 to 16 in steps of 2 this sets 11 posts on each side; the added 0.01 keeps rounding
    // from losing the last one.
    for (float z = FieldNear; z <= FieldFar + 0.01f; z += 2)
        post(FieldLeft - 0.4f, z), post(FieldRight + 0.4f, z);
    for (float x = FieldLeft; x <= FieldRight + 0.01f; x += 2) post(x, FieldFar + 0.4f);
    // The far rail is 18 + 0.8 long because the side posts stand 0.4 outside the field on both
    // sides.
    const float sideLength = FieldFar - FieldNear, farLength = FieldRight - FieldLeft + 0.8f;
    for (float y : {0.3f, 0.6f}) {
        MeshPart(fence, "Rail", MeshKind::Box, Wood, {FieldLeft - 0.4f, y, (FieldNear + FieldFar) / 2},
                 {0.08f, 0.08f, sideLength});
        MeshPart(fence, "Rail", MeshKind::Box, Wood, {FieldRight + 0.4f, y, (FieldNear + FieldFar) / 2},
                 {0.08f, 0.08f, sideLength});
        MeshPart(fence, "Rail", MeshKind::Box, Wood, {0, y, FieldFar + 0.4f}, {farLength, 0.08f, 0.08f});
    }
    // Crates stacked in the corners: the zone's obstacles.
    const glm::vec3 corners[] = {{FieldLeft + 0.3f, 0, FieldFar - 0.3f},
                                 {FieldRight - 0.3f, 0, FieldFar - 0.3f},
                                 {FieldRight - 0.3f, 0, FieldNear + 0.6f}};
    for (const glm::vec3& corner : corners) {
        SceneObject& crates = CreateObject("Crates", &root);
        crates.SetPosition(corner);
        // The lower crate ends at height 0.6, where the upper one, 0.5 high and centred at 0.85,
        // begins. Factors above 1 lighten the wood's colour.
        MeshPart(crates, "Crate", MeshKind::Box, Wood * Colour(1.2f, 1.2f, 1.2f, 1), {0, 0.3f, 0},
                 glm::vec3(0.6f));
        MeshPart(crates, "Crate", MeshKind::Box, Wood * Colour(1.35f, 1.3f, 1.2f, 1), {0.05f, 0.85f, 0.02f},
                 glm::vec3(0.5f), {0, 20, 0});
        // The obstacle component goes on the parent object, whose position is the corner, and not
        // on either box.
        zone._zoneObstacles.emplace_back(&crates.AddComponent<PlayZoneObstacle>());
    }
}

// Trees around the field, for depth.
void BuildTrees(SceneObject& root) {
    // Each spot lies outside the field's rectangle (x from -9 to 9, z from -4 to 16), so no tree
    // stands in the courier's way.
    const glm::vec3 spots[] = {{-12, 0, 2},    {-13, 0, 8}, {-11.5f, 0, 14}, {12, 0, 3}, {13, 0, 9},
                               {11.5f, 0, 15}, {-6, 0, 19}, {1, 0, 20},      {7, 0, 19}};
    for (const glm::vec3& spot : spots) {
        SceneObject& tree = CreateObject("Tree", &root);
        tree.SetPosition(spot);
        MeshPart(tree, "Trunk", MeshKind::Cylinder, Wood, {0, 0.6f, 0}, {0.3f, 0.6f, 0.3f});
        MeshPart(tree, "Crown", MeshKind::Sphere, Colour(0.22f, 0.5f, 0.24f, 1), {0, 1.8f, 0},
                 {1.7f, 1.9f, 1.7f});
    }
}

// The market hut beside the delivery zone: the field's complex.
void BuildMarket(SceneObject& root) {
    SceneObject& hut = CreateObject("Market", &root);
    hut.SetPosition({-4.6f, 0, -3.3f});
    hut.AddComponent<Complex>();
    MeshPart(hut, "Walls", MeshKind::Box, Colour(0.93f, 0.88f, 0.78f, 1), {0, 0.65f, 0}, {2.4f, 1.3f, 1.8f});
    MeshPart(hut, "Counter", MeshKind::Box, Wood, {0, 0.55f, 0.95f}, {2.4f, 0.15f, 0.4f});
    // Strips 0.6 wide at x -0.9, -0.3, 0.3 and 0.9 cover the hut's width of 2.4 without a gap, red
    // and white in turn.
    for (int i = 0; i < 4; ++i)
        MeshPart(hut, "Awning", MeshKind::Box, i % 2 ? White : Colour(0.86f, 0.24f, 0.2f, 1),
                 {-0.9f + 0.6f * static_cast<float>(i), 1.45f, 1.0f}, {0.6f, 0.06f, 0.9f}, {-18, 0, 0});
    MeshPart(hut, "Roof", MeshKind::Box, Colour(0.55f, 0.25f, 0.2f, 1), {0, 1.4f, -0.1f},
             {2.6f, 0.14f, 2.0f});
}

// A grid with invisible markers as slots.
GridContainer& AddGrid(SceneObject& object, glm::ivec3 count, glm::vec3 cell) {
    // The count gives the slots along each axis: the courier's back is a single column, while the
    // pile has 4 × 2 × 2 = 16 slots, more than the field's twelve goods.
    GridContainer& grid = object.AddComponent<GridContainer>();
    grid._pointsCount = count;
    grid._cellSize = cell;
    // RegisterCollectScene registers this template, so it must have run before the scene is built.
    grid._pointMarker = Resources::Load(PointMarkerPath);
    grid._fillingOrder = ContainerFillingOrder::y;
    return grid;
}

struct Zone {
    DeliveryZone* Delivery;
    SpriteRadialProgressBar* Ring;
};

// The delivery zone: a platform with its pile's grid, a trigger over it, and the ring of the
// share delivered around it (its faint track underneath).
Zone BuildDeliveryZone(SceneObject& root) {
    SceneObject& object = CreateObject("DeliveryZone", &root);
    object.SetPosition(ZoneCentre);
    MeshPart(object, "Platform", MeshKind::Cylinder, Colour(0.95f, 0.66f, 0.3f, 1), {0, 0.03f, 0},
             {2.8f, 0.03f, 2.8f});
    BoxCollider& volume = object.AddComponent<BoxCollider>();
    // A trigger reports the courier without blocking it. Centred at 1 and 2 high, it stands on the
    // ground.
    volume.IsTrigger = true;
    volume.Center = {0, 1, 0};
    volume.Size = {3.2f, 2, 3.2f};

    SceneObject& pile = CreateObject("Pile", &object);
    // Half the span of the slots back from the centre: four columns 0.6 apart span 1.8, and two
    // rows span 0.6.
    pile.SetLocalPosition({-0.9f, 0.06f, -0.3f});
    DeliveryZone& zone = object.AddComponent<DeliveryZone>();
    zone._container = &AddGrid(pile, {4, 2, 2}, {0.6f, 0.55f, 0.6f});

    // Shared by the track and the arc, which differ in name, colour and height alone. The turn of
    // 90 degrees about x lays the upright sprite flat.
    auto ring = [&](const char* name, Colour colour, float height) -> SpriteRenderer& {
        SceneObject& o = CreateObject(name, &object);
        o.SetLocalPosition({0, height, 0});
        o.SetLocalEulerAngles({90, 0, 0});
        SpriteRenderer& sprite = o.AddComponent<SpriteRenderer>("ring");
        sprite.Size = {4, 4};
        sprite.AddMaterial(Material(name, colour));
        return sprite;
    };
    ring("RingTrack", Colour(1, 1, 1, 0.25f), 0.07f);
    // Placed 0.01 above the track and later in the sorting order, so that the gold covers the
    // faint ring and does not flicker against it.
    SpriteRenderer& arc = ring("Ring", Gold, 0.08f);
    arc.SortingOrder = 1;
    // Nothing delivered yet: the whole arc left out.
    arc.GetMaterial()->SetFloat(SpriteRadialProgressBar::ArcProperty, 360);
    // The bar sits on the arc's own object and drives that renderer alone, so the track stays a
    // full circle.
    SpriteRadialProgressBar& bar = arc.Object().AddComponent<SpriteRadialProgressBar>();
    bar._renderer = &arc;
    return {&zone, &bar};
}

ObjectsSpawner& BuildSpawner(SceneObject& root) {
    SceneObject& object = CreateObject("Spawner", &root);
    object.SetPosition({0, 0, 7});
    ObjectsSpawner& spawner = object.AddComponent<ObjectsSpawner>();
    // A kind whose template does not load is left out silently, so the spawner may get fewer than
    // six originals.
    for (MovableID kind : FieldGoods)
        if (SceneObject* original = Resources::Load(GoodsTemplatePath(kind)))
            spawner._movableObjects.emplace_back(original->GetComponent<MovableObject>());
    SceneObject& spots = CreateObject("Spots", &root);
    // The points are listed lane by lane, from near to far: index 0 is at x -5, z 4, and index 4
    // at x 0, z 4.
    for (float x : LaneXs)
        for (float z : LaneZs) {
            SceneObject& spot = CreateObject("Spot", &spots);
            spot.SetPosition({x, 0, z});
            spawner._points.emplace_back(&spot);
        }
    return spawner;
}

// ---- The courier

void BuildCourierModel(SceneObject& visual) {
    // The model stands on its own origin and faces +z: visor, eyes and peak lie in front, the
    // frame and its shelf behind.
    MeshPart(visual, "Body", MeshKind::Capsule, Teal, {0, 0.55f, 0}, {0.7f, 0.38f, 0.6f});
    MeshPart(visual, "Belly", MeshKind::Sphere, Colour(0.9f, 0.95f, 0.92f, 1), {0, 0.5f, 0.18f},
             {0.45f, 0.45f, 0.32f});
    MeshPart(visual, "Head", MeshKind::Sphere, Teal * Colour(1.15f, 1.1f, 1.1f, 1), {0, 1.05f, 0},
             glm::vec3(0.56f));
    MeshPart(visual, "Visor", MeshKind::Box, Colour(0.1f, 0.12f, 0.18f, 1), {0, 1.07f, 0.22f},
             {0.42f, 0.18f, 0.16f});
    for (float x : {-0.09f, 0.09f})
        MeshPart(visual, "Eye", MeshKind::Sphere, Colour(0.55f, 0.95f, 1, 1), {x, 1.08f, 0.3f},
                 glm::vec3(0.07f));
    MeshPart(visual, "Cap", MeshKind::Sphere, Orange, {0, 1.27f, -0.02f}, {0.5f, 0.2f, 0.5f});
    MeshPart(visual, "Peak", MeshKind::Box, Orange, {0, 1.24f, 0.25f}, {0.34f, 0.04f, 0.2f});
    MeshPart(visual, "Frame", MeshKind::Box, Wood, {0, 0.62f, -0.36f}, {0.5f, 0.7f, 0.1f});
    MeshPart(visual, "Shelf", MeshKind::Box, Wood, {0, 0.32f, -0.55f}, {0.5f, 0.05f, 0.42f});
    for (float x : {-0.18f, 0.18f})
        MeshPart(visual, "Foot", MeshKind::Box, Colour(0.2f, 0.22f, 0.28f, 1), {x, 0.08f, 0.06f},
                 {0.2f, 0.16f, 0.32f});
}

// Plain pointers to parts that the scene owns; BuildCollectScene uses them at once and does not
// keep the struct.
struct Courier {
    SceneObject* Object;
    PlayerController* Controller;
    PlayerCarrier* Carrier;
    CollectCharacter* Character;
};

Courier BuildCourier(SceneObject& root, SceneObject& camera, PlayZone& field) {
    SceneObject& object = CreateObject("Character", &root);
    object.SetPosition(CharacterStart);
    // The look is a child of its own, so the pose can move it while the object with the rigid body
    // keeps its place and direction.
    SceneObject& visual = CreateObject("Visual", &object);
    BuildCourierModel(visual);

    RigidBody& body = object.AddComponent<RigidBody>();
    // Strong enough that it stops soon after the key is let go.
    body.Drag = 8;
    CapsuleCollider& volume = object.AddComponent<CapsuleCollider>();
    volume.IsTrigger = true;
    // With a height of 1.3 the capsule reaches from the ground at 0 up to 1.3.
    volume.Center = {0, 0.65f, 0};
    volume.Radius = 0.42f;
    volume.Height = 1.3f;
    Animator& animator = visual.AddComponent<Animator>();
    ProceduralPose& pose = object.AddComponent<ProceduralPose>();
    pose.SetAnimator(&animator);
    pose.SetTarget(&visual);

    SceneObject& back = CreateObject("Back", &object);
    // Just above the model's shelf, whose top is at 0.32 + 0.025 = 0.345.
    back.SetLocalPosition({0, 0.36f, -0.56f});
    PlayerCarrier& carrier = object.AddComponent<PlayerCarrier>();
    // One slot wide and deep, so the goods stack upwards, 0.5 apart.
    carrier._back = &AddGrid(back, {1, CollectBackCapacity, 1}, {1, 0.5f, 1});

    PlayerController& controller = object.AddComponent<PlayerController>();
    controller._speed = CollectWalkSpeed;
    // The body and the camera must both be set before the first frame, when the controller
    // measures the offset between them; if one is missing, the offset stays 0.
    controller._bodyTransform = &object;
    controller._cameraTransform = &camera;
    controller._rigidbody = &body;
    controller._animator = &animator;
    object.AddComponent<IMover>();
    CollectCharacter& character = object.AddComponent<CollectCharacter>();
    character._controller = &controller;
    character._zone = &field;
    return {&object, &controller, &carrier, &character};
}

// The number of goods on the back, floating over the courier.
GameObjAttachedUI& BuildCarriedLabel(SceneObject& root, SceneObject& courier) {
    // Hangs under the root and not under the courier, so the label does not turn with it; it
    // follows the anchor below instead.
    SceneObject& object = CreateObject("CarriedLabel", &root);
    Canvas& canvas = object.AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    canvas.WorldSize = {160, 80};
    // Converts canvas units to world units: 160 × 80 becomes 0.96 × 0.48.
    canvas.WorldScale = 0.006f;
    object.AddComponent<UiRect>();
    SceneObject& plate = CreateObject("CarriedPlate", &object);
    plate.AddComponent<UiRect>().Stretch();
    Image& backing = plate.AddComponent<Image>("Panel");
    backing.SetColour(Colour(0.06f, 0.08f, 0.14f, 0.75f));
    backing.RaycastTarget = false;
    SceneObject& textObject = CreateObject("CarriedText", &plate);
    textObject.AddComponent<UiRect>().Stretch();
    Text& text = textObject.AddComponent<Text>("0/5", 56);
    text.Alignment = UiAlignment::MiddleCenter;
    text.RaycastTarget = false;

    SceneObject& anchor = CreateObject("LabelAnchor", &courier);
    anchor.SetLocalPosition({0, 1.8f, 0});
    GameObjAttachedUI& attached = object.AddComponent<GameObjAttachedUI>();
    attached._targetTransform = &anchor;
    attached._root = &plate;
    // Comes last, when the target and the root are in place.
    attached.Show();
    return attached;
}

// ---- The screen

// A button of the dispatcher's (a Tap that bounces), running `onClick` when a click is accepted.
SceneObject& AddButton(SceneObject& parent, const char* name, const std::string& label, glm::vec2 position,
                       Colour colour, Delegate<void()> onClick) {
    SceneObject& button = CreateObject(name, &parent);
    // Anchored at the middle of the parent's bottom edge, so a positive y moves the button up from
    // there.
    button.AddComponent<UiRect>().Place({0.5f, 0}, position, {560, 150});
    button.AddComponent<Image>().SetColour(colour);
    button.AddComponent<Button>();
    button.AddComponent<ButtonLook>(colour);
    PointerButton& pointer = button.AddComponent<PointerButton>(PointerKey::Tap);
    pointer._animationState = ButtonAnimationState::rescalingDownUp;
    pointer._scaleRange = {0.9f, 1.1f};
    pointer._animationSpeed = 60;
    pointer.OnAccepted().AddListener(std::move(onClick));
    SceneObject& text = CreateObject(std::string(name) + "Text", &button);
    text.AddComponent<UiRect>().Stretch();
    Text& labelText = text.AddComponent<Text>(label, 62);
    labelText.Alignment = UiAlignment::MiddleCenter;
    // The text covers the whole button, so it must let presses through to it.
    labelText.RaycastTarget = false;
    return button;
}

void BuildButtonsHandler(SceneObject& root) {
    SceneObject& object = CreateObject("ButtonsHandler", &root);
    object.AddComponent<ButtonsHandler>();
}

// Gathers what BuildHud and BuildEndScreen make for the director. BuildScreens starts it with {},
// so the pointers are null until they are filled in.
struct Screens {
    TempUIManager* Manager;
    CollectCountdown* Countdown;
    std::vector<Handle<Image>> CarriedIcons;
    Text* DefeatScore;
    Text* CompleteScore;
};

// Top: the score, the clock and the goods left. Bottom: what the courier carries and how to play.
void BuildHud(SceneObject& canvas, TempUIManager& ui, Screens& screens) {
    SceneObject& bar = CreateObject("TopBar", &canvas);
    UiRect& barRect = bar.AddComponent<UiRect>();
    // Anchored to both top corners with a size delta of 0 across, the bar takes the canvas's full
    // width; the pivot at its top makes it hang 190 down from the edge.
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetSizeDelta({0, 190});
    Image& barImage = bar.AddComponent<Image>();
    barImage.SetColour(Colour(0.06f, 0.08f, 0.14f, 0.6f));
    barImage.RaycastTarget = false;

    // The score stands right of the way back, which the scene's exit puts at the top left.
    AddText(bar, "ScoreCaption", "SCORE", 40, {0, 1}, {290, -24}, {300, 50}, UiAlignment::MiddleLeft, Dim,
            {0, 1});
    ui._scoreText = &AddText(bar, "ScoreText", "0", 80, {0, 1}, {290, -72}, {300, 100},
                             UiAlignment::MiddleLeft, Gold, {0, 1});
    AddText(bar, "ItemsLeftCaption", "GOODS LEFT", 40, {1, 1}, {-48, -24}, {360, 50},
            UiAlignment::MiddleRight, Dim, {1, 1});
    ui._itemsLeftText = &AddText(bar, "ItemsLeftText", "0", 80, {1, 1}, {-48, -72}, {300, 100},
                                 UiAlignment::MiddleRight, White, {1, 1});
    // Uses the same constant as the countdown's length, so the clock shows the full time before
    // the first update.
    Text& clock = AddText(bar, "TimeText", FormatClock(CollectRoundSeconds), 96, {0.5f, 1}, {0, -40},
                          {360, 120}, UiAlignment::MiddleCenter, White, {0.5f, 1});
    // Sits on the canvas and not on the bar: the bar is one of the manager's _disableObjects, the
    // canvas is not.
    CollectCountdown& countdown = canvas.AddComponent<CollectCountdown>();
    countdown._seconds = CollectRoundSeconds;
    countdown._timeText = &clock;
    screens.Countdown = &countdown;

    SceneObject& row = CreateObject("CarriedRow", &canvas);
    // The row hangs 215 below the top edge, 25 under the bar. Its width is written for five slots,
    // 5 × 130 + 30 = 680, so a change of CollectBackCapacity must be carried over here.
    row.AddComponent<UiRect>().Place({0.5f, 1}, {0, -215}, {5 * 130 + 30, 150}, {0.5f, 1});
    Image& rowImage = row.AddComponent<Image>("Panel");
    rowImage.SetColour(Colour(0.06f, 0.08f, 0.14f, 0.6f));
    rowImage.RaycastTarget = false;
    for (int i = 0; i < CollectBackCapacity; ++i) {
        SceneObject& slot = CreateObject("CarriedIcon" + std::to_string(i), &row);
        // With five slots the centres are at 80, 210, 340, 470 and 600, which leaves 80 at either
        // end of the row.
        slot.AddComponent<UiRect>().Place({0, 0.5f}, {80 + 130.0f * static_cast<float>(i), 0}, {115, 115});
        Image& icon = slot.AddComponent<Image>("Circle");
        icon.RaycastTarget = false;
        screens.CarriedIcons.emplace_back(&icon);
    }
    Text& hint = AddText(canvas, "HintText", "W walk    A / D turn    bring the goods to the ring", 40,
                         {0.5f, 0}, {0, 60}, {1000, 60}, UiAlignment::MiddleCenter, Dim);
    // A new element placed straight on the canvas needs its own entry here; one inside the bar or
    // the row goes with its parent.
    ui._disableObjects = {&bar, &row, &hint.Object()};
}

// A dimmed backdrop that takes every press, with a panel: its title, the score and its buttons.
SceneObject& BuildEndScreen(SceneObject& canvas, const char* name, const char* title, Colour titleColour,
                            Text*& score) {
    // The function returns the panel, so that the caller can add buttons to it, and the caller
    // reaches this outer object through Parent() to give the manager the whole screen.
    SceneObject& root = CreateObject(std::string(name) + "Screen", &canvas);
    root.AddComponent<UiRect>().Stretch();
    SceneObject& backdrop = CreateObject(std::string(name) + "Backdrop", &root);
    backdrop.AddComponent<UiRect>().Stretch();
    backdrop.AddComponent<Image>().SetColour(Colour(0, 0, 0, 0.55f));
    SceneObject& panel = CreateObject(std::string(name) + "Panel", &root);
    panel.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 40}, {860, 820});
    panel.AddComponent<Image>("Panel").SetColour(Colour(0.11f, 0.15f, 0.25f, 0.97f));
    AddText(panel, (std::string(name) + "Title").c_str(), title, 100, {0.5f, 1}, {0, -60}, {800, 140},
            UiAlignment::MiddleCenter, titleColour, {0.5f, 1});
    score = &AddText(panel, (std::string(name) + "Score").c_str(), "SCORE 0", 72, {0.5f, 1}, {0, -250},
                     {800, 100}, UiAlignment::MiddleCenter, Gold, {0.5f, 1});
    // Starts hidden; CollectDump reads this flag to tell which end screen is showing.
    root.SetActive(false);
    return panel;
}

Screens BuildScreens(SceneObject& root) {
    Screens screens{};
    SceneObject& canvasObject = CreateObject("CollectCanvas", &root);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.ScaleMode = CanvasScaleMode::ScaleWithShorterSide;
    TempUIManager& ui = canvasObject.AddComponent<TempUIManager>();
    ui._restartScene = SceneName::Collect;
    ui._nextScene = SceneName::Menu;
    screens.Manager = &ui;
    BuildHud(canvasObject, ui, screens);

    SceneObject& defeat = BuildEndScreen(canvasObject, "Defeat", "TIME'S UP", Colour(1.0f, 0.5f, 0.42f, 1),
                                         screens.DefeatScore);
    // The handler is bound to the manager, which sits on the canvas above the button and so lasts
    // as long as the button does.
    AddButton(defeat, "RestartButton", "PLAY AGAIN", {0, 130}, Colour(0.98f, 0.62f, 0.12f, 1),
              Delegate<void()>::Bind(&ui, &TempUIManager::RestartGameScene));
    ui._defeatScreen = defeat.Parent();

    SceneObject& complete = BuildEndScreen(canvasObject, "Complete", "ALL DELIVERED!",
                                           Colour(0.5f, 0.95f, 0.5f, 1), screens.CompleteScore);
    // The two buttons are 150 high and 180 apart, which leaves a gap of 30. This one starts
    // inactive and is handed to the manager as _nextButton.
    SceneObject& next = AddButton(complete, "NextButton", "MENU", {0, 300}, Colour(0.30f, 0.78f, 0.32f, 1),
                                  Delegate<void()>::Bind(&ui, &TempUIManager::LoadNextLevel));
    next.SetActive(false);
    AddButton(complete, "PlayAgainButton", "PLAY AGAIN", {0, 120}, Colour(0.98f, 0.62f, 0.12f, 1),
              Delegate<void()>::Bind(&ui, &TempUIManager::RestartGameScene));
    ui._levelCompleteScreen = complete.Parent();
    ui._nextButton = &next;
    return screens;
}

// ---- The dump

template <class T>
T* Find(SceneObject& root) {
    // Gives null when the scene has no such component, so each caller tests the result.
    return root.GetComponentInChildren<T>(true);
}

SceneObject* LoadedRoot(Engine& engine) {
    // A root waiting to be destroyed is passed over: after a restart the old one can still be
    // there beside the new one, under the same name.
    for (SceneObject* candidate : engine.Scene().Roots())
        if (candidate->Name() == RootName && !candidate->IsDestroyPending()) return candidate;
    return nullptr;
}

}  // namespace

void BuildCollectScene(Engine& engine) {
    SceneObject& root = engine.Scene().Create(RootName, nullptr);

    SceneObject& cameraObject = CreateObject("Main Camera", &root);
    // (0, 0, 1.5) − (0, -9, 6) puts the camera at (0, 9, -4.5). The controller measures the same
    // offset in its first frame, so the view does not jump when the walk begins.
    cameraObject.SetPosition(CharacterStart - CameraOffset);
    cameraObject.LookAt(CharacterStart + CameraLooksAhead);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.FieldOfView = 60;
    camera.BackgroundColour = Colour(0.55f, 0.78f, 0.95f, 1);

    SceneObject& fieldObject = CreateObject("Field", &root);
    PlayZone& field = fieldObject.AddComponent<PlayZone>();
    // The zone's rectangle is flat, with the ground's z stored in y: a size of (18, 20) around the
    // centre (0, 6).
    field._playZone = {FieldRight - FieldLeft, FieldFar - FieldNear, 0};
    field._playZonePosition = {(FieldLeft + FieldRight) / 2, (FieldNear + FieldFar) / 2, 0};
    field._zoneColor = Colour(0.2f, 0.5f, 1, 1);
    BuildGround(root);
    BuildFence(root, field);
    BuildTrees(root);
    BuildMarket(root);

    BuildButtonsHandler(root);
    // The screen first: the spawner counts its goods on it, and its handlers of "addScore" run
    // before the director's.
    Screens screens = BuildScreens(root);
    const Zone zone = BuildDeliveryZone(root);
    ObjectsSpawner& spawner = BuildSpawner(root);
    const Courier courier = BuildCourier(root, cameraObject, field);
    GameObjAttachedUI& label = BuildCarriedLabel(root, *courier.Object);

    // Made after the screen, zone, spawner, courier and label, because it is given references to
    // all of them.
    CollectDirector& director = CreateObject("CollectDirector", &root).AddComponent<CollectDirector>();
    director._screen = screens.Manager;
    director._character = courier.Character;
    director._carrier = courier.Carrier;
    director._zone = zone.Delivery;
    director._spawner = &spawner;
    director._ring = zone.Ring;
    // The count on the plate is the only text below the label's object, so the search cannot pick
    // another.
    director._carriedLabel = label.Object().GetComponentInChildren<Text>(true);
    director._attachedLabel = &label;
    director._carriedIcons = screens.CarriedIcons;
    director._defeatScore = screens.DefeatScore;
    director._completeScore = screens.CompleteScore;
    AddSceneExit(root);
}

void RegisterCollectScene() {
    // The goods' templates must be known before the scene is built, since BuildSpawner skips a
    // kind that does not load.
    RegisterGoodsTemplates();
    // The marker's template adds nothing, which leaves a bare object for a grid slot.
    Resources::RegisterTemplate(PointMarkerPath, [](SceneObject&) {});
    Engine::RegisterScene(CollectSceneIndex, CollectSceneName, BuildCollectScene);
}

// The keys come out in the order written here, which ordered_json keeps. Without the scene the
// whole result is JSON null; a missing component gives 0, an empty list or null for its own entry
// alone.
nlohmann::ordered_json CollectDump(Engine& engine) {
    SceneObject* root = LoadedRoot(engine);
    if (!root) return nullptr;
    nlohmann::ordered_json section;
    const TempUIManager* ui = Find<TempUIManager>(*root);
    section["score"] = ui ? ui->ScoreCount() : 0;
    section["itemsLeft"] = ui ? ui->ItemsLeftCount() : 0;
    const CollectCountdown* countdown = Find<CollectCountdown>(*root);
    section["timeLeft"] = countdown ? DumpRounded(countdown->TimeLeft(), 2) : 0.0;
    // The handle is tested first, so a screen that is not set counts as hidden and is not
    // dereferenced.
    auto shown = [](const Handle<SceneObject>& screen) { return screen && screen->ActiveSelf(); };
    // The completed screen wins if both are active. The branches are spelled out as ordered_json
    // because a conditional needs one type; the default-made value prints as null.
    section["screen"] = !ui                               ? nlohmann::ordered_json()
                        : shown(ui->_levelCompleteScreen) ? nlohmann::ordered_json("complete")
                        : shown(ui->_defeatScreen)        ? nlohmann::ordered_json("defeat")
                                                          : nlohmann::ordered_json();
    section["timeScale"] = DumpRounded(engine.Time().TimeScale);

    nlohmann::ordered_json carried = nlohmann::ordered_json::array();
    if (PlayerCarrier* carrier = Find<PlayerCarrier>(*root))
        for (const MovableObject* item : carrier->Carried()) carried.push_back(EnumName(item->MovableID()));
    section["carried"] = std::move(carried);
    const DeliveryZone* zone = Find<DeliveryZone>(*root);
    section["delivered"] = zone ? zone->Delivered() : 0;

    if (const CollectCharacter* character = Find<CollectCharacter>(*root)) {
        const glm::vec3 p = character->Object().Position();
        section["character"] = {{"position", DumpPosition(p)},
                                {"facing", DumpRounded(character->Facing(), 1)}};
    } else {
        section["character"] = nullptr;
    }
    if (const SpriteRadialProgressBar* ring = Find<SpriteRadialProgressBar>(*root)) {
        // An arc without a value is written as null, which keeps it apart from an arc of 0.
        const std::optional<float> arc = ring->Arc();
        section["ring"] = {{"progress", ring->Progress()},
                           {"_Arc1", arc ? nlohmann::ordered_json(*arc) : nlohmann::ordered_json()}};
    } else {
        section["ring"] = nullptr;
    }
    return section;
}

// Unlike a plain read, this has an effect: DescribeSinceLastCall marks the performances as
// reported, so a second call straight after lists none. The result is null without the scene, the
// controller or its input.
nlohmann::ordered_json CollectInputDump(Engine& engine) {
    SceneObject* root = LoadedRoot(engine);
    const PlayerController* controller = root ? Find<PlayerController>(*root) : nullptr;
    PlayerInput* input = controller ? controller->Input() : nullptr;
    if (!input) return nullptr;
    const nlohmann::json described = input->DescribeSinceLastCall();
    return nlohmann::ordered_json(described);
}

}  // namespace boltsquad
