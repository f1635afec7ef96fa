#pragma once
// One cell of the merge grid: its indices, whether a fighter stands on it, and the placeable
// last put into it. Its world position is its object's position. Only the grid writes the
// occupancy (NextGrid::Occupy and Vacate), so the cell and its placeable always agree.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "progress/main_model.h"
#include "squad/placeable_object.h"

namespace boltsquad {

class NextGrid;

class GridPlace : public ComponentOf<GridPlace> {
public:
    boltsquad::PlaceID PlaceID;

    // True while no fighter occupies the cell.
    bool Empty() const { return _empty; }
    // The object last put into the cell: its occupant while the cell is occupied; after it has
    // been vacated the object that stood there, or null once that object is gone.
    PlaceableObject* Placeable() const { return _placeable.Get(); }

private:
    friend class NextGrid;
    void SetEmpty(bool empty) { _empty = empty; }

    bool _empty = true;
    Handle<PlaceableObject> _placeable;
};

}  // namespace boltsquad
