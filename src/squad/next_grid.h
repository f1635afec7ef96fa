#pragma once
// The merge grid: a three-dimensional block of cells on which the squad's fighters stand
// before the battle. It builds its cells on its first frame, puts new and restored fighters
// into cells, and while a fighter is dragged it snaps it to the nearest cell under the
// pointer or names a fighter under the pointer that it merges with (CanMerge) as the partner.
//
// Layers it relies on (core/layers.h): the drag surface, the placed fighters, and the held
// object, which the pointer ray skips.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "core/layers.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "progress/main_model.h"
#include "squad/grid_place.h"
#include "squad/placeable_object.h"

namespace boltsquad {

class NextGrid : public ComponentOf<NextGrid> {
public:
    using Cells = std::vector<std::vector<std::vector<Handle<GridPlace>>>>;

    bool OnGridPoint() const { return _onGridPoint; }
    PlayerBot* ForMergeBot() const;
    GridPlace* NearestPoint() const { return _nearestPoint.Get(); }
    // The cells indexed [i][j][k]; empty before the first frame.
    const Cells& GridPointPositions() const { return _places; }
    // The cell at `place`, or null when it lies outside the grid (or before the build).
    GridPlace* PlaceAt(PlaceID place) const;
    bool Contains(PlaceID place) const;

    void SetPlaceableObject(PlaceableObject& placeable);
    void SetPlaceableObject(PlaceableObject& placeable, glm::vec3 offset);
    void DisableDrag() {
        _onDragPlaceable.Reset();
        PreviewDrop(DropKind::Home, nullptr);
    }
    // One drag step now, for a drag that begins in the middle of a frame: the placement
    // controller starts the grid's drag once the pointer has moved, and may release it at once.
    void FollowPointer() {
        if (_onDragPlaceable) DragStep();
    }
    // What the drop would do if the pointer were released now, as the last drag step saw it:
    // land in a cell, merge into a fighter, be refused by a fighter, or go home.
    enum class DropKind { Home, Cell, Merge, Refused };
    DropKind DropPreview() const { return _dropPreview; }
    // The cell the drop would land in (Cell), or the cell of the fighter that would merge or refuse.
    GridPlace* DropCell() const { return _dropCell.Get(); }
    PlaceableObject* OnDragPlaceable() const;
    glm::vec3 MouseAttachedOffset() const { return _mouseAttachedOffset; }

    // True once the first-fighter step has run (0.1 s after the build, after the record's load):
    // the saved squad is rebuilt, or a fresh game's leader stands in (1, 0, 0). A fighter bought
    // earlier would be lost from the record by its load, or take the leader's place.
    bool SquadPlaced() const { return _squadPlaced; }

    // Whether a fresh game's leader is placed: off for grids that hold no squad (the shop's floor).
    bool PlacesLeader = true;

    bool CheckAboutEmptyPlace() const;
    // The first free cell in building order, or none.
    std::optional<PlaceID> FirstEmptyPlace() const;
    // Puts the placeable into the first free cell and answers its indices; (1, 1, 1) with
    // nothing placed when every cell is taken.
    PlaceID AddPlaceable(PlaceableObject& placeable);
    // Puts the placeable into the cell at `place`, free or not. A place outside the grid is
    // refused with a warning.
    void AddPlaceable(PlaceableObject& placeable, PlaceID place);
    // Indices of the occupied cells, in building order.
    std::vector<PlaceID> OccupiedPlaces() const;

    // ---- Occupancy: the only writers of a cell's occupancy and of a placeable's cell.
    // Puts the placeable into the cell: the cell is occupied by it and it names the cell. The
    // cell it occupied before, if another, becomes free. Its position is not touched.
    void Occupy(GridPlace& cell, PlaceableObject& placeable);
    // The cell becomes free; its Placeable still names the object that stood there.
    void Vacate(GridPlace& cell);
    // The placeable leaves the grid: its cell becomes free if the placeable still occupies it.
    void Vacate(PlaceableObject& placeable);

    // The nearest-cell search for a point: the cell's position when one is within snapping
    // distance (recorded as the dragged object's last position), else the point itself.
    glm::vec3 FindNearestPoint(glm::vec3 point);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // ---- Authoring (the scene and tests)
    void SetPointsCount(glm::ivec3 count) { _pointsCount = count; }
    void SetCellSize(glm::vec3 size) { _cellSize = size; }
    void SetSnappingDistance(float distance) { _snappingDistance = distance; }
    void SetGridPlaceTemplate(SceneObject* cellTemplate) { _gridPlaceTemplate = cellTemplate; }
    void SetPlayerBot(SceneObject* leaderTemplate) { _playerBot = leaderTemplate; }
    void SetBotsParent(SceneObject* parent) { _botsParent = parent; }
    void SetCamera(Camera* camera) { _camera = camera; }
    glm::ivec3 PointsCount() const { return _pointsCount; }
    glm::vec3 CellSize() const { return _cellSize; }
    float SnappingDistance() const { return _snappingDistance; }

private:
    void BuildCells();
    void MakeCell(int i, int j, int k);
    void PlaceFirstFighter();
    void DragStep();
    void PreviewDrop(DropKind kind, GridPlace* cell) {
        _dropPreview = kind;
        _dropCell = cell;
    }
    void PreviewSurfaceDrop();

    glm::ivec3 _pointsCount{5, 5, 3};
    glm::vec3 _cellSize{1, 1, 1};
    float _snappingDistance = 0.5f;
    Handle<SceneObject> _gridPlaceTemplate;
    Handle<SceneObject> _playerBot;
    Handle<SceneObject> _botsParent;
    Handle<Camera> _camera;

    Handle<PlaceableObject> _onDragPlaceable;
    glm::vec3 _mouseAttachedOffset{0};
    Handle<Component> _forMergeBot;  // a PlayerBot
    // Not cleared when the pointer leaves the cells or when a drag ends, but every drag starts
    // without one: a drop lands only in a cell that its own drag snapped to.
    Handle<GridPlace> _nearestPoint;
    DropKind _dropPreview = DropKind::Home;
    Handle<GridPlace> _dropCell;
    bool _onGridPoint = false;
    bool _squadPlaced = false;
    Cells _places;
};

}  // namespace boltsquad
