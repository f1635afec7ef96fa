#pragma once
// One cell of the merge grid: its indices, whether a fighter stands on it, and the placeable
// last put into it. Its world position is its object's position.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "progress/main_model.h"
#include "squad/placeable_object.h"

namespace boltsquad {

class GridPlace : public ComponentOf<GridPlace> {
public:
    boltsquad::PlaceID PlaceID;
    // True while no fighter occupies the cell.
    bool Empty = true;
    Handle<PlaceableObject> Placeable;

    void SetEmpty(bool empty) { Empty = empty; }
};

}  // namespace boltsquad
