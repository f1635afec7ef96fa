#pragma once
// A three-dimensional grid of marker points (a shelf, a pile on a counter, a stack on a back),
// laid out once on the container's first frame: for x, then y, then z (z innermost), a copy of
// the point marker as the container's child at the container's position + (x, y, z) × the cell
// size. Each point is also a slot (PlaceInContainer) that holds one object.
//
// Counts are read as authored, within reason: a negative count is taken as 0 and one above
// MaxPointsPerAxis as that, each with a warning naming the container and the axis. Without a
// marker the points and slots are laid out all the same, with one warning.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "core/enum_names.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace boltsquad {

// The order a grid is meant to be filled in; kept, not consulted.
enum class ContainerFillingOrder : std::int32_t {
    x = 0,
    y = 1,
    z = 2,
    xy = 3,
    yx = 4,
    xyz = 5,
    xzy = 6,
    yxz = 7,
    yzx = 8,
    zxy = 9,
    zyx = 10,
};

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(
    boltsquad::ContainerFillingOrder, {boltsquad::ContainerFillingOrder::x, "x"},
    {boltsquad::ContainerFillingOrder::y, "y"}, {boltsquad::ContainerFillingOrder::z, "z"},
    {boltsquad::ContainerFillingOrder::xy, "xy"}, {boltsquad::ContainerFillingOrder::yx, "yx"},
    {boltsquad::ContainerFillingOrder::xyz, "xyz"}, {boltsquad::ContainerFillingOrder::xzy, "xzy"},
    {boltsquad::ContainerFillingOrder::yxz, "yxz"}, {boltsquad::ContainerFillingOrder::yzx, "yzx"},
    {boltsquad::ContainerFillingOrder::zxy, "zxy"}, {boltsquad::ContainerFillingOrder::zyx, "zyx"});

namespace boltsquad {

class GridContainer : public ComponentOf<GridContainer> {
public:
    // 16 × 16 × 16 points at most: a grid that big is a mistake in the scene, not a shelf.
    static constexpr int MaxPointsPerAxis = 16;

    // One slot of the grid. A held object that is destroyed elsewhere leaves the slot empty.
    class PlaceInContainer {
    public:
        void Init(int xyzID, glm::vec3 position);
        // The slot's marker: a held object stands on it as its child, so that it follows a
        // container that moves (a stack on a back). Without one it is put at Position.
        void SetMarker(SceneObject* marker) { _marker = marker; }

        // Holds `obj` and puts it in place; an occupied slot logs "Place have object", and
        // none logs "Place got no object", both changing nothing.
        void SetObject(SceneObject* obj);
        // Empties the slot and answers what it held; an empty slot logs "Place have not
        // object" and answers null.
        SceneObject* GetObject();
        // What the slot holds, without taking it; null when empty.
        SceneObject* HeldObject() const;

        bool EmptyPlace() const { return HeldObject() == nullptr; }
        glm::vec3 Position() const { return _position; }
        int XyzID() const { return _xyzID; }

    private:
        int _xyzID = 0;
        bool _emptyPlace = true;
        glm::vec3 _position{0};
        Handle<SceneObject> _onPlaceObject;
        Handle<SceneObject> _marker;
    };

    ContainerFillingOrder _fillingOrder = ContainerFillingOrder::x;
    glm::ivec3 _pointsCount{5, 5, 3};
    glm::vec3 _cellSize{1, 1, 1};
    Handle<SceneObject> _pointMarker;                                  // a template, copied once per point
    std::vector<std::vector<std::vector<glm::vec3>>> _pointPositions;  // [x][y][z], world

    void OnFirstFrame() override;

    // The slots in layout order (x outermost, z innermost); empty before the first frame.
    std::vector<PlaceInContainer>& Places() { return _places; }
    const std::vector<PlaceInContainer>& Places() const { return _places; }
    // The first empty slot in layout order, or null.
    PlaceInContainer* FirstEmptyPlace();
    int EmptyPlaceCount() const;
    bool Built() const { return _built; }

private:
    int CheckedCount(int count, char axis) const;

    std::vector<PlaceInContainer> _places;
    bool _built = false;
};

using PlaceInContainer = GridContainer::PlaceInContainer;

}  // namespace boltsquad
