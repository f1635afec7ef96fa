/*
 * Builds the puzzle scene in code and reports its state for a dump. BuildPuzzleScene creates the
 * camera, wall, trays, places, panel spots and pieces under one root and hands the parts to a
 * PuzzleBoard, which runs the game from its first frame on. Places come before pieces, because
 * each piece is tied to its place as it is made, and the interface comes last, because it gives
 * the board its counter and panel and binds the button to it. PuzzleDump finds the board again
 * through the root's name.
 */
#include "modes/puzzle_scene.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trigger_clip.h"
#include "engine/ui/ui.h"
#include "modes/dump_numbers.h"
#include "modes/puzzle_board.h"
#include "modes/puzzle_item.h"
#include "modes/puzzle_item_place.h"
#include "modes/scene_exit.h"

namespace boltsquad {

namespace {

// BuildPuzzleScene names the root with this and PuzzleDump searches for it, so both must use the
// same constant.
constexpr const char* RootName = "Puzzle";
constexpr int Side = 3;  // pieces along each side of the picture
constexpr float PieceSize = 1.8f;
// Wider than a piece, which leaves a gap of 0.25 between neighbours on the panel.
constexpr float SpotPitch = 2.05f;
// The puzzle stands on a wall high above the world's ground, which the window draws everywhere.
constexpr float Height = 50;
// The board covers y from 56 down to 50.6 (three pieces of 1.8), which ends just above the panel's
// top at 50.
constexpr float BoardTop = Height + 6.0f;
constexpr float PanelTop = Height;
// The box the camera has to show: 6.5 wide and 12.5 high, from 43.8 to 56.3. It just encloses both
// trays, so a change to the piece size or the pitch needs a change here as well.
const glm::vec3 ViewMin{-3.25f, Height - 6.2f, 0};
const glm::vec3 ViewMax{3.25f, BoardTop + 0.3f, 0};
// The title and the counter above the board, in canvas units.
constexpr float TitleUnits = 230;

const Colour PlaceTint(0.22f, 0.27f, 0.36f, 0.6f);
const Colour Caption(0.86f, 0.89f, 0.96f, 1);

// A piece hides in a tenth of a second after a wrong drop and grows back as it glides home.
Curve HideAndGrow() {
    // The third key uses ReturnDelay so that the piece stays hidden until its glide home starts.
    // The curve has to end on 1, or the piece would stay shrunk.
    return Curve({{0, 1, 0, 0}, {0.1f, 0, 0, 0}, {PuzzleItem::ReturnDelay, 0, 0, 0}, {0.95f, 1, 0, 0}});
}

// Seen from the camera, which looks along +z from in front of the board.
glm::quat FacingTheCamera() { return glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)); }

// Makes an effect that fires a single burst of `count` particles each time it is played and emits
// nothing in between.
ParticleEffect& AddBurst(SceneObject& parent, const std::string& name, glm::vec3 at, Colour colour, int count,
                         float speed, float size) {
    SceneObject& object = CreateObject(name, &parent);
    object.SetPosition(at);
    // This turn takes the object's +y to -z, towards the camera.
    object.SetRotation(FacingTheCamera());
    ParticleEffect& effect = object.AddComponent<ParticleEffect>();
    effect.PlayOnAwake = false;
    effect.Looping = false;
    effect.Duration = 1;
    effect.EmissionRate = 0;
    effect.Bursts = {{0, count}};
    effect.StartLifetime = 0.8f;
    effect.StartSpeed = speed;
    effect.StartSize = size;
    effect.StartColour = colour;
    effect.ShapeAngle = 80;
    // The cap equals the burst, so the whole burst fits.
    effect.MaxParticles = count;
    // Made in a live scene, the effect started as it was added: it waits for its moment.
    effect.Stop(true, true);
    return effect;
}

// The tile of the picture for piece `id` (1 to 9, row by row from the top left).
void CutTile(SpriteRenderer& sprite, const PictureRef& picture, int id) {
    // Ids start at 1, so one is taken off first: id 6 gives row 1 and column 2, and with them the
    // region from (2/3, 1/3) to (1, 2/3).
    const int row = (id - 1) / Side, column = (id - 1) % Side;
    sprite.Size = {PieceSize, PieceSize};
    // The top-left corner, matching the pivot that PuzzleItem and the places reckon from.
    sprite.Pivot = {0, 1};
    if (picture) {
        sprite.Picture = picture;
        sprite.RegionMin = {static_cast<float>(column) / Side, static_cast<float>(row) / Side};
        sprite.RegionMax = {static_cast<float>(column + 1) / Side, static_cast<float>(row + 1) / Side};
    } else {
        // Without the picture each piece keeps a colour of its own, so the puzzle still plays.
        sprite.Sprite = "Piece";
        // Ids 1 to 9 are spread over one full turn (6.283), with the three channels about a third
        // of a turn apart: id 9 comes out near (1, 0.26, 0.26), a red.
        const float hue = static_cast<float>(id) / 9;
        sprite.SetColour({0.5f + 0.5f * std::cos(6.283f * hue),
                          0.5f + 0.5f * std::cos(6.283f * (hue - 0.33f)),
                          0.5f + 0.5f * std::cos(6.283f * (hue - 0.67f)), 1});
    }
}

PuzzleItemPlace& AddPlace(SceneObject& board, const PictureRef& picture, int id) {
    const int row = (id - 1) / Side, column = (id - 1) % Side;
    SceneObject& object = CreateObject("Place" + std::to_string(id), &board);
    // Centred on x = 0 and filled downwards: place 6 (row 1, column 2) has its corner at (0.9,
    // 54.2).
    object.SetPosition({-1.5f * PieceSize + column * PieceSize, BoardTop - row * PieceSize, 0});
    // A hint of the picture, dimmed: each place shows where its piece goes.
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    CutTile(sprite, picture, id);
    // Without the picture the tint multiplies the tile's own colour, since replacing it would make
    // all the places look alike.
    sprite.SetColour(picture ? PlaceTint : sprite.GetColour() * PlaceTint);
    sprite.SortingOrder = 0;
    // The middle half of its square: a piece must be well over it to touch it.
    BoxCollider& volume = object.AddComponent<BoxCollider>();
    volume.IsTrigger = true;
    // The square is 0.9 wide and a piece's volume about 1.87, so they touch while the piece is
    // less than about 1.38 off in both x and y. A piece can therefore touch several places at
    // once.
    volume.Size = {PieceSize * 0.5f, PieceSize * 0.5f, 1};
    volume.Center = {PieceSize * 0.5f, -PieceSize * 0.5f, 0};
    PuzzleItemPlace& place = object.AddComponent<PuzzleItemPlace>();
    place.SetSpriteRenderer(&sprite);
    // Init records the picture's colour as the one a blink returns to, so it has to follow both
    // the tinting and SetSpriteRenderer.
    place.Init(id);
    return place;
}

// Builds three levels: the piece is what moves, "Visual" is what hides and scales, and "Picture"
// hangs below it with an offset, so that scaling works about the centre.
PuzzleItem& AddPiece(SceneObject& root, const PictureRef& picture, int id, PuzzleItemPlace& place) {
    SceneObject& object = CreateObject("Piece" + std::to_string(id), &root);
    SceneObject& visual = CreateObject("Visual", &object);
    Animator& animator = visual.AddComponent<Animator>();
    visual.AddComponent<TriggerClip>(PuzzleItem::ShowTrigger, HideAndGrow());
    SceneObject& pictureObject = CreateObject("Picture", &visual);
    SpriteRenderer& sprite = pictureObject.AddComponent<SpriteRenderer>();
    CutTile(sprite, picture, id);
    sprite.SortingOrder = PuzzleItem::BaseSortingOrder;
    // Left at its default size here; PuzzleItem::OnFirstFrame sizes it, and would warn and add one
    // if it were missing.
    object.AddComponent<BoxCollider>();
    PuzzleItem& piece = object.AddComponent<PuzzleItem>();
    piece.SetAnimator(&animator);
    piece.SetSpriteRenderer(&sprite);
    // A child of the root, not of the piece, so hiding or scaling the piece leaves it alone.
    // PuzzleItem::LockIn moves it to the piece before playing it.
    ParticleEffect& burst = AddBurst(root, "Burst" + std::to_string(id), object.Position(),
                                     Colour(1, 0.85f, 0.3f, 1), 24, 3, 0.16f);
    // Has to follow the two setters above, because Init positions the visual and the picture
    // through them.
    piece.Init(id, place, &burst, {PieceSize, PieceSize});
    return piece;
}

SceneObject& AddTray(SceneObject& parent, const char* name, glm::vec3 topLeft, glm::vec2 size,
                     Colour colour) {
    SceneObject& object = CreateObject(name, &parent);
    // Slightly further from the camera than the places and spots, which stand at z = 0; the order
    // of -1 below also keeps the tray under the places' 0 and the pieces' 1.
    object.SetPosition(topLeft + glm::vec3(0, 0, 0.05f));
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>("Tray");
    sprite.Size = size;
    sprite.Pivot = {0, 1};
    sprite.SetColour(colour);
    sprite.SortingOrder = -1;
    return object;
}

UiRect& AddText(SceneObject& parent, const char* name, const std::string& value, int size, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 box, Colour colour) {
    SceneObject& object = CreateObject(name, &parent);
    UiRect& rect = object.AddComponent<UiRect>();
    rect.Place(anchor, position, box);
    Text& text = object.AddComponent<Text>(value, size);
    text.Alignment = UiAlignment::MiddleCenter;
    text.SetColour(colour);
    return rect;
}

void BuildInterface(SceneObject& root, PuzzleBoard& board) {
    SceneObject& canvasObject = CreateObject("PuzzleCanvas", &root);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    // PuzzleBoard::Frame works out the title's share of the screen from the same rule, with 1080
    // units on the shorter side, so the two have to change together.
    canvas.ScaleMode = CanvasScaleMode::ScaleWithShorterSide;
    AddText(canvasObject, "PuzzleHeading", "PUZZLE", 84, {0.5f, 1}, {0, -70}, {1000, 100}, Caption);
    UiRect& counter = AddText(canvasObject, "PuzzleCounter", "", 40, {0.5f, 1}, {0, -160}, {1000, 60},
                              Colour(0.62f, 0.67f, 0.78f, 1));
    // The text starts empty; the board writes the count into it on its first frame and on each
    // later one.
    board.SetCounter(counter.GetComponent<Text>());

    SceneObject& panel = CreateObject("CompletePanel", &canvasObject);
    // Over the emptied panel, below the finished picture.
    panel.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, -430}, {820, 460});
    panel.AddComponent<Image>().SetColour({0.07f, 0.09f, 0.14f, 0.88f});
    AddText(panel, "CompleteText", "Complete", 110, {0.5f, 0.5f}, {0, 90}, {800, 140},
            Colour(1, 0.86f, 0.3f, 1));
    SceneObject& again = CreateObject("PlayAgainButton", &panel);
    again.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, -110}, {520, 150});
    again.AddComponent<Image>().SetColour({0.25f, 0.62f, 0.95f, 1});
    Button& againButton = again.AddComponent<Button>();
    againButton.OnClick().AddListener(Delegate<void()>::Bind(&board, &PuzzleBoard::PlayAgain));
    againButton.FocusPriority = 1;  // the keyboard's press once the picture is whole
    AddText(again, "PlayAgainText", "Play again", 60, {0.5f, 0.5f}, {0, 0}, {520, 150}, Colour(1));
    // Still active at this point: the board hides it on its first frame and shows it once every
    // piece is locked.
    board.SetCompletePanel(&panel);
}

}  // namespace

void BuildPuzzleScene(Engine& engine) {
    SceneObject& root = engine.Scene().Create(RootName, nullptr);
    const PictureRef picture = Resources::LoadPicture(PuzzlePicturePath);

    SceneObject& cameraObject = CreateObject("Main Camera", &root);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.BackgroundColour = {0.09f, 0.11f, 0.16f, 1};
    cameraObject.AddComponent<ScenePointer>();

    // A wall behind everything, so that the world's ground never shows.
    SceneObject& wall = CreateObject("Wall", &root);
    // Behind the board at z = 6 and 200 units across, far more than the view box needs.
    wall.SetPosition({0, Height, 6});
    wall.SetLocalScale({200, 200, 0.1f});
    wall.AddComponent<MeshRenderer>(MeshKind::Box, Material("Wall", Colour(0.10f, 0.12f, 0.18f, 1)));

    SceneObject& boardObject = CreateObject("Board", &root);
    PuzzleBoard& board = CreateObject("PuzzleBoard", &root).AddComponent<PuzzleBoard>();
    AddTray(boardObject, "BoardTray", {-1.5f * PieceSize - 0.15f, BoardTop + 0.15f, 0},
            {Side * PieceSize + 0.3f, Side * PieceSize + 0.3f}, Colour(0.16f, 0.19f, 0.27f, 1));
    // From x = -3.125 to 3.125 and from y = 50.2 down to 43.9, just inside the view box.
    AddTray(boardObject, "PanelTray", {-1.5f * SpotPitch - 0.05f, PanelTop + 0.2f, 0},
            {Side * SpotPitch + 0.1f, Side * SpotPitch + 0.15f}, Colour(0.13f, 0.15f, 0.22f, 1));
    for (int id = 1; id <= Side * Side; ++id) {
        PuzzleItemPlace& place = AddPlace(boardObject, picture, id);
        board.AddPlace(place);
        const int row = (id - 1) / Side, column = (id - 1) % Side;
        SceneObject& spot = CreateObject("Spot" + std::to_string(id - 1), &boardObject);
        // The extra 0.125 is half the gap between pieces, which centres the row: the corners lie
        // at -2.95, -0.9 and 1.15, and the last piece ends at 2.95.
        spot.SetPosition({-1.5f * SpotPitch + 0.125f + column * SpotPitch, PanelTop - row * SpotPitch, 0});
        board.AddSpot(spot);
    }
    // Piece `id` takes the place at index id - 1, which holds because the loop above added the
    // places in the order of their ids.
    for (int id = 1; id <= Side * Side; ++id)
        board.AddPiece(AddPiece(root, picture, id, *board.Places()[static_cast<std::size_t>(id - 1)]));
    // In the middle of the finished picture, at y = 53.3, and one unit in front of it.
    board.SetCompleteBurst(&AddBurst(root, "CompleteBurst", {0, BoardTop - 1.5f * PieceSize, -1},
                                     Colour(1, 0.9f, 0.45f, 1), 90, 7, 0.3f));
    board.SetView(camera, ViewMin, ViewMax, TitleUnits);
    BuildInterface(root, board);
    AddSceneExit(root);
}

void RegisterPuzzleScene() { Engine::RegisterScene(PuzzleSceneIndex, PuzzleSceneName, BuildPuzzleScene); }

// Answers null when there is no live puzzle root or no board under it, so callers must expect null
// as well as an object.
nlohmann::ordered_json PuzzleDump(Engine& engine) {
    SceneObject* root = nullptr;
    // A root that is waiting to be destroyed is passed over, so a scene on its way out is not
    // reported in place of its successor.
    for (SceneObject* candidate : engine.Scene().Roots())
        if (candidate->Name() == RootName && !candidate->IsDestroyPending()) root = candidate;
    const SceneObject* boardObject = root ? root->FindDeep("PuzzleBoard") : nullptr;
    const PuzzleBoard* board = boardObject ? boardObject->GetComponent<PuzzleBoard>() : nullptr;
    if (!board) return nullptr;

    nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
    for (const auto& handle : board->Pieces()) {
        const PuzzleItem* piece = handle.Get();
        // A destroyed piece is left out, so readers should go by "id" and not by the position in
        // the array.
        if (!piece) continue;
        const Animator* animator = piece->PieceAnimator();
        // The hiding clip shrinks the visual to nothing, so its scale tells whether the piece can
        // be seen; a piece without an animator counts as shown.
        const bool shown = !animator || animator->Object().LocalScale().x > 0.01f;
        pieces.push_back({{"id", piece->ID()},
                          {"locked", piece->Locked()},
                          {"onDrag", piece->IsOnDrag()},
                          {"position", DumpPosition(piece->Object().Position())},
                          {"panelSpot", board->SpotIndex(piece->PositionOnPanel())},
                          {"shown", shown}});
    }
    nlohmann::ordered_json places = nlohmann::ordered_json::array();
    for (const auto& handle : board->Places())
        if (const PuzzleItemPlace* place = handle.Get())
            places.push_back({{"id", place->ID()},
                              {"position", DumpPosition(place->Object().Position())},
                              {"blinking", place->IsPlaying()}});
    nlohmann::ordered_json section;
    section["pieces"] = std::move(pieces);
    section["places"] = std::move(places);
    section["complete"] = board->Complete();
    section["games"] = board->GamesCompleted();
    return section;
}

}  // namespace boltsquad
