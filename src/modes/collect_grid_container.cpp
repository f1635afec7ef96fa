/*
 * Lays out a grid of slots once, then lets callers fill and empty them. The first frame clamps the
 * counts and makes a position, a slot and, given a marker, a marker copy for each point. Whether a
 * slot is free is decided in one place, HeldObject, which looks at both the flag and the handle,
 * so searching, counting and filling agree when a held object is destroyed elsewhere.
 */
#include "modes/collect_grid_container.h"

#include <string>

#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

void PlaceInContainer::Init(int xyzID, glm::vec3 position) {
    _xyzID = xyzID;
    _position = position;
}

SceneObject* PlaceInContainer::HeldObject() const {
    SceneObject* held = _emptyPlace ? nullptr : _onPlaceObject.Get();
    // An object already marked for destruction counts as gone, so its slot can be refilled at
    // once.
    return held && !held->IsDestroyPending() ? held : nullptr;
}

void PlaceInContainer::SetObject(SceneObject* obj) {
    if (!obj) {
        Log::Info("Place got no object");
        return;
    }
    if (!EmptyPlace()) {
        Log::Info("Place have object");
        return;
    }
    _onPlaceObject = obj;
    _emptyPlace = false;
    if (SceneObject* marker = _marker.Get()) {
        obj->SetParent(marker, false);
        // Drops the pose the object arrived with, so that it sits exactly on the marker. Its scale
        // is not reset here.
        obj->SetLocalPosition(glm::vec3(0));
        obj->SetLocalRotation(glm::quat(1, 0, 0, 0));
    } else {
        obj->SetPosition(_position);
    }
}

SceneObject* PlaceInContainer::GetObject() {
    // Must be read before the handle is reset. The object is not unparented from the marker: a
    // caller that takes it out has to give it a new parent.
    SceneObject* held = HeldObject();
    _onPlaceObject.Reset();
    _emptyPlace = true;
    if (!held) Log::Info("Place have not object");
    return held;
}

int GridContainer::CheckedCount(int count, char axis) const {
    const std::string where = "GridContainer " + Object().Name() + ": " + std::to_string(count) +
                              " points along " + std::string(1, axis);
    if (count < 0) {
        Log::Warning(where + " taken as 0");
        return 0;
    }
    if (count > MaxPointsPerAxis) {
        Log::Warning(where + " capped at " + std::to_string(MaxPointsPerAxis));
        return MaxPointsPerAxis;
    }
    return count;
}

void GridContainer::OnFirstFrame() {
    const glm::ivec3 count(CheckedCount(_pointsCount.x, 'x'), CheckedCount(_pointsCount.y, 'y'),
                           CheckedCount(_pointsCount.z, 'z'));
    const SceneObject* marker = _pointMarker.Get();
    if (!marker && count.x * count.y * count.z > 0)
        Log::Warning("GridContainer " + Object().Name() + " has no point marker: its points have none");

    const glm::vec3 origin = Object().Position();
    _pointPositions.assign(count.x,
                           std::vector<std::vector<glm::vec3>>(count.y, std::vector<glm::vec3>(count.z)));
    _places.clear();
    // At most 16 × 16 × 16 = 4096 slots, so the product cannot overflow an int.
    _places.reserve(static_cast<std::size_t>(count.x * count.y * count.z));
    for (int x = 0; x < count.x; ++x)
        for (int y = 0; y < count.y; ++y)
            for (int z = 0; z < count.z; ++z) {
                const glm::vec3 position = origin + glm::vec3(x, y, z) * _cellSize;
                _pointPositions[x][y][z] = position;
                PlaceInContainer& place = _places.emplace_back();
                // The id is the slot's index in layout order: with counts 5, 5, 3 the point (1, 2,
                // 0) gets 1 × 15 + 2 × 3 + 0 = 21.
                place.Init(static_cast<int>(_places.size()) - 1, position);
                if (!marker) continue;
                SceneObject& point = Instantiate(*marker, &Object());
                // Set in world space after parenting, so a rotated or scaled container still gets
                // a grid along the world axes.
                point.SetPosition(position);
                place.SetMarker(&point);
            }
    _built = true;
}

PlaceInContainer* GridContainer::FirstEmptyPlace() {
    for (PlaceInContainer& place : _places)
        if (place.EmptyPlace()) return &place;
    return nullptr;
}

int GridContainer::EmptyPlaceCount() const {
    int empty = 0;
    for (const PlaceInContainer& place : _places) empty += place.EmptyPlace() ? 1 : 0;
    return empty;
}

}  // namespace boltsquad
