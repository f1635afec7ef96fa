/*
 * Builds a block of cell objects, records which placeable occupies which cell, and works out on
 * each frame of a drag where the held object would land. SetPlaceableObject starts a drag by
 * forgetting the previous one's target; DragStep then reads the hit under the pointer, moves the
 * object and leaves its result in the drop preview, the nearest cell and the merge partner. A drag
 * step never changes occupancy, which goes through Occupy and Vacate. The cells are built in
 * OnFirstFrame, so lookups find nothing before it.
 */
#include "squad/next_grid.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "combat/player_bot.h"
#include "core/component_extensions.h"
#include "core/roles.h"
#include "engine/core/haptics.h"
#include "engine/core/log.h"
#include "progress/events_name.h"
#include "progress/squad_record.h"
#include "squad/bots_parent.h"
#include "squad/placeable_object.h"
#include "squad/pointer_pick.h"
#include "squad/squad_roles.h"
#include "squad/squad_validator.h"

namespace boltsquad {
// The cast turns the null of a reset handle into a null result, which means no partner.
PlayerBot* NextGrid::ForMergeBot() const { return dynamic_cast<PlayerBot*>(_forMergeBot.Get()); }

PlaceableObject* NextGrid::OnDragPlaceable() const { return _onDragPlaceable.Get(); }

// Each index passes its upper bound before it is used to reach the next level, so the order of the
// tests matters. The sizes come from the built cells and not from _pointsCount, so every place
// counts as outside until BuildCells has run.
bool NextGrid::Contains(PlaceID p) const {
    return p.i >= 0 && p.j >= 0 && p.k >= 0 && p.i < static_cast<int>(_places.size()) &&
           p.j < static_cast<int>(_places[p.i].size()) && p.k < static_cast<int>(_places[p.i][p.j].size());
}

GridPlace* NextGrid::PlaceAt(PlaceID p) const { return Contains(p) ? _places[p.i][p.j][p.k].Get() : nullptr; }

void NextGrid::SetPlaceableObject(PlaceableObject& placeable) {
    _onDragPlaceable = &placeable;
    // A cell remembered from an earlier drag (say, the cell of a fighter that a merge absorbed)
    // must not take this drag's drop.
    _nearestPoint.Reset();
    _forMergeBot.Reset();
    PreviewDrop(DropKind::Home, nullptr);
}

// Only this form replaces the offset; the one-argument form leaves the offset of an earlier drag
// as it was.
void NextGrid::SetPlaceableObject(PlaceableObject& placeable, glm::vec3 offset) {
    SetPlaceableObject(placeable);
    _mouseAttachedOffset = offset;
}

void NextGrid::OnCreate() {
    RegisterSingleInstance(*this);
    RegisterSquadValidation(EngineOf(*this));
}

void NextGrid::OnFirstFrame() {
    // Snapping may reach no further than the shortest side of a cell: with sides (1, 0.4, 1) a
    // distance of 0.5 passes the first test, becomes 0.4 at the second and stays there.
    if (_snappingDistance > _cellSize.x) _snappingDistance = _cellSize.x;
    if (_snappingDistance > _cellSize.y) _snappingDistance = _cellSize.y;
    if (_snappingDistance > _cellSize.z) _snappingDistance = _cellSize.z;
    BuildCells();
}

void NextGrid::BuildCells() {
    // A negative count converted to a vector size would be enormous, so it is raised to zero.
    // Without a template the array still gets its full shape, but its handles stay null, which is
    // why the searches below skip null cells.
    _places.assign(
        std::max(_pointsCount.x, 0),
        std::vector<std::vector<Handle<GridPlace>>>(
            std::max(_pointsCount.y, 0), std::vector<Handle<GridPlace>>(std::max(_pointsCount.z, 0))));
    if (!_gridPlaceTemplate) Log::Warning("NextGrid: no cell template; the grid has no cells");
    for (int i = 0; i < _pointsCount.x; ++i)
        for (int j = 0; j < _pointsCount.y; ++j)
            for (int k = 0; k < _pointsCount.z; ++k) MakeCell(i, j, k);
    // Sent once every cell has been made, so a listener can already look up places, but before the
    // first-fighter step has run.
    BroadcastEvent<EventsName::gridPointsCreated>(EngineOf(*this));
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this, [this] { PlaceFirstFighter(); }, 0.1f));
}

// The grid object's position is the centre of cell (0, 0, 0), not the middle of the block. With
// sides (1, 1, 1), cell (2, 0, 1) stands at that position plus (2, 0, 1).
void NextGrid::MakeCell(int i, int j, int k) {
    if (!_gridPlaceTemplate) return;
    SceneObject& copy = Instantiate(*_gridPlaceTemplate, &Object());
    GridPlace* cell = copy.GetComponent<GridPlace>();
    if (!cell) cell = &copy.AddComponent<GridPlace>();
    cell->PlaceID = PlaceID(i, j, k);
    copy.SetPosition(Object().Position() + glm::vec3(i * _cellSize.x, j * _cellSize.y, k * _cellSize.z));
    _places[i][j][k] = cell;
    if (ISquadTutorial* tutorial = FindRole<ISquadTutorial>(EngineOf(*this))) {
        if (i == 0 && k == 0) tutorial->SetPoint1ForRect(*cell);
        if (i == 0 && k == 2) tutorial->SetPoint2ForRect(*cell);
    }
}

void NextGrid::PlaceFirstFighter() {
    // Set ahead of the early returns, so the step counts as done even when it places no leader.
    _squadPlaced = true;
    if (!PlacesLeader) return;
    SquadRecord squad = SquadRecord::Current(EngineOf(*this));
    if (!squad.Empty()) return;
    if (!_playerBot) {
        Log::Warning("NextGrid: no leader template; the fresh squad has no leader");
        return;
    }
    // Looked up before the leader is copied, so a grid without this cell, such as one with a count
    // of 1 along i, leaves no stray fighter behind.
    GridPlace* cell = PlaceAt(PlaceID(1, 0, 0));
    if (!cell) {
        Log::Warning("NextGrid: the grid has no cell (1, 0, 0) for the leader");
        return;
    }
    SceneObject& copy = Instantiate(EngineOf(*this), *_playerBot, _botsParent.Get());
    PlayerBot* bot = copy.GetComponent<PlayerBot>();
    PlaceableObject* placeable = bot ? bot->Placeable() : nullptr;
    if (!bot || !placeable) {
        Log::Warning("NextGrid: the leader template has no fighter or no placeable");
        return;
    }
    if (BotsParent* roster = InstanceOf<BotsParent>(EngineOf(*this))) roster->AddBot(*bot);
    // Occupy only links the cell and the placeable, so the object has to be moved separately.
    Occupy(*cell, *placeable);
    placeable->Object().SetPosition(cell->Object().Position());
    squad.Move(*bot->BotModel, PlaceID(1, 0, 0));
    squad.Add(bot->BotModel);
}

void NextGrid::OnFrame() {
    if (_onDragPlaceable) DragStep();
}

void NextGrid::DragStep() {
    PlaceableObject& dragged = *_onDragPlaceable;
    Camera* camera = PointerCamera(EngineOf(*this), _camera);
    if (!camera) return;
    const std::optional<RaycastHit> pick = PickUnderPointer(*camera);
    // With nothing under the pointer the object stays where the previous step left it; only the
    // partner and the preview change.
    if (!pick) {
        _forMergeBot.Reset();
        PreviewDrop(DropKind::Home, nullptr);
        return;
    }
    const RaycastHit& hit = *pick;
    const int layer = hit.Object->Layer();
    if (layer == DragSurfaceLayer) {
        dragged.Object().SetPosition(FindNearestPoint(hit.Point));
        _forMergeBot.Reset();
        PreviewSurfaceDrop();
        return;
    }
    if (layer == PlacedObjectLayer) {
        // Colliders may sit on a child of the placeable's object.
        PlaceableObject* other = hit.Object->GetComponentInParent<PlaceableObject>();
        PlayerBot* otherBot = other ? other->PlayerBot() : nullptr;
        PlayerBot* draggedBot = dragged.PlayerBot();
        if (otherBot && draggedBot && CanMerge(*otherBot, *draggedBot)) {
            _forMergeBot = otherBot;
            // The pick volumes are the partner's body, so the hit may be anywhere on it: the
            // search starts from where the partner stands, and the dragged fighter hovers there.
            PlaceableObject* partner = otherBot->Placeable();
            const glm::vec3 at = partner ? partner->Object().Position() : hit.Point - glm::vec3(0, 1.2f, 0);
            // The search also makes the partner's cell the nearest one and records its position as
            // the dragged object's last, provided the partner stands within snapping distance of
            // it.
            dragged.Object().SetPosition(FindNearestPoint(at));
            PreviewDrop(DropKind::Merge, partner ? partner->GetGridPlace() : nullptr);
            return;
        }
        // A hit on the dragged fighter's own body, or on an object without a fighter, is no
        // refusal and falls through to the Home case below.
        if (otherBot && otherBot != draggedBot) {
            dragged.GoToLastPosition();
            _forMergeBot.Reset();
            PlaceableObject* refuser = otherBot->Placeable();
            PreviewDrop(DropKind::Refused, refuser ? refuser->GetGridPlace() : nullptr);
            return;
        }
    }
    dragged.GoToLastPosition();
    _forMergeBot.Reset();
    PreviewDrop(DropKind::Home, nullptr);
}

void NextGrid::PreviewSurfaceDrop() {
    PlaceableObject* dragged = _onDragPlaceable.Get();
    GridPlace* cell = _nearestPoint.Get();
    // The nearest cell outlives the moment of snapping: if the pointer moves from a cell to ground
    // out of snapping range, FindNearestPoint leaves it set, and the preview keeps naming that
    // cell until another is snapped to.
    if (!cell || !dragged) return PreviewDrop(DropKind::Home, nullptr);
    // Only fighters take cells; a cell held by another fighter refuses the drop.
    const bool taken = dragged->PlayerBot() && !cell->Empty() && cell != dragged->GetGridPlace();
    PreviewDrop(taken ? DropKind::Refused : DropKind::Cell, cell);
}

// Besides answering a position, this updates the nearest cell and the dragged object's last
// position, so GoToLastPosition returns to the cell snapped to last, not necessarily to where the
// drag began.
glm::vec3 NextGrid::FindNearestPoint(glm::vec3 p) {
    float bound = _cellSize.x;
    glm::vec3 result = p;
    PlaceableObject* dragged = _onDragPlaceable.Get();
    for (auto& plane : _places)
        for (auto& row : plane)
            for (auto& handle : row) {
                GridPlace* cell = handle.Get();
                if (!cell) continue;
                const glm::vec3 c = cell->Object().Position();
                const float d = glm::distance(c, p);
                // Both limits are strict. With cells 1 apart and a snapping distance of 0.5, at
                // most one cell can pass: a point 0.3 from one cell is at least 0.7 from its
                // neighbours, and a point exactly halfway snaps to neither.
                if (d < bound && d < _snappingDistance) {
                    if (dragged) dragged->SetLastPosition(c);
                    // Compared before _nearestPoint is overwritten, so the tick comes on a change
                    // of cell and not on every frame spent over the same one.
                    if (cell != _nearestPoint.Get()) Haptics::SelectionTick(EngineOf(*this));
                    _nearestPoint = cell;
                    // Later cells compete against the x-and-y distance of the one taken last.
                    bound = std::sqrt((c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y));
                    result = c;
                }
            }
    _onGridPoint = false;
    return result;
}

bool NextGrid::CheckAboutEmptyPlace() const { return FirstEmptyPlace().has_value(); }

// The last index runs fastest: in the default 5 by 5 by 3 grid, (0, 0, 2) is followed by (0, 1,
// 0).
std::optional<PlaceID> NextGrid::FirstEmptyPlace() const {
    for (const auto& plane : _places)
        for (const auto& row : plane)
            for (const auto& handle : row)
                if (GridPlace* cell = handle.Get(); cell && cell->Empty()) return cell->PlaceID;
    return std::nullopt;
}

PlaceID NextGrid::AddPlaceable(PlaceableObject& placeable) {
    std::optional<PlaceID> free = FirstEmptyPlace();
    if (!free) return PlaceID(1, 1, 1);
    AddPlaceable(placeable, *free);
    return *free;
}

void NextGrid::AddPlaceable(PlaceableObject& placeable, PlaceID place) {
    GridPlace* cell = PlaceAt(place);
    if (!cell) {
        Log::Warning("NextGrid: place " + PlaceText(place) + " lies outside the grid; nothing placed");
        return;
    }
    Occupy(*cell, placeable);
    placeable.Object().SetPosition(cell->Object().Position());
}

void NextGrid::Occupy(GridPlace& cell, PlaceableObject& placeable) {
    // The old cell is freed only if it still names this placeable. If B was put into A's cell, A
    // keeps its link to that cell, and moving A elsewhere must not mark B's cell as free.
    if (GridPlace* before = placeable.GetGridPlace();
        before && before != &cell && before->Placeable() == &placeable)
        Vacate(*before);
    cell._placeable = &placeable;
    cell.SetEmpty(false);
    placeable._gridPlace = &cell;
}

void NextGrid::Vacate(GridPlace& cell) { cell.SetEmpty(true); }

// The placeable's link to its cell survives vacating and may be out of date, so a cell that has
// since been given to another object is left alone. A cell whose recorded object is gone is freed
// as well.
void NextGrid::Vacate(PlaceableObject& placeable) {
    GridPlace* cell = placeable.GetGridPlace();
    if (cell && (!cell->Placeable() || cell->Placeable() == &placeable)) Vacate(*cell);
}

std::vector<PlaceID> NextGrid::OccupiedPlaces() const {
    std::vector<PlaceID> out;
    for (const auto& plane : _places)
        for (const auto& row : plane)
            for (const auto& handle : row)
                if (GridPlace* cell = handle.Get(); cell && !cell->Empty()) out.push_back(cell->PlaceID);
    return out;
}

}  // namespace boltsquad
