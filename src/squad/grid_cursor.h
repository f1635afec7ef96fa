#pragma once
// The keyboard's and the game controller's way onto the merge grid: a focus stop (engine/ui/
// ui_focus.h) whose places are the grid's cells, so the directions walk a cursor from cell to
// cell as the cells lie on the screen and on from the grid's edge to the buttons around it.
//
// A press picks up the fighter in the cursor's cell, the cursor carries it from cell to cell, and
// a second press drops it there: into a free cell, onto an equal fighter for a merge, back home
// from a fighter that refuses it. It is a drag with the mouse, made by the cursor: the cursor
// drives the pointer as the game's own input (InputOrigin::Game, which a recorded session leaves
// out, since replaying the controller's input drives it again), pressing on the cell, moving over
// each cell it comes to and releasing there, and the placement controller does the rest, as for
// any drag. Each point is one the pick under the pointer sees as the cell: the fighter standing
// there, or the grid's drag surface within the cell when it is free, so a fighter in front never
// takes a press meant for the cell behind it. While a fighter is carried the focus stays on the
// grid; should the carry end otherwise (the battle starts), the cursor lets go of its press.
//
// Its frame, a few thin bars around the cell, shows while it has the focus and the ring shows.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_focus.h"
#include "progress/main_model.h"

namespace boltsquad {

class GridPlace;
class NextGrid;

class GridCursor : public ComponentOf<GridCursor>, public FocusStop {
public:
    // The cell the cursor stands on, or none before the focus first came to the grid.
    std::optional<PlaceID> Cell() const;
    // A press of the cursor is holding a fighter.
    bool Carrying() const { return _carrying; }
    // The frame shows now.
    bool Shown() const { return _shown; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    std::optional<Rect2D> FocusArea() const override;
    void FocusEnter(glm::vec2 from) override;
    void FocusLeave() override;
    bool FocusStep(FocusDirection direction) override;
    glm::vec2 FocusPoint() const override;
    void FocusPress() override;

    // ---- Authoring (the scene and tests)
    void SetCamera(Camera* camera) { _camera = camera; }
    // The frame: an object whose renderers (its own and its children's) show around the cell.
    void SetFrame(SceneObject* frame) {
        _frame = frame;
        _frameSynced = false;
    }

private:
    NextGrid* Grid() const;
    Camera* ViewCamera() const;
    std::vector<GridPlace*> Cells() const;
    glm::vec2 ScreenPoint(const GridPlace& cell) const;
    // A screen point at which the pick sees the cell: its standing fighter, or its free ground.
    glm::vec2 PointFor(const GridPlace& cell) const;
    void MovePointerTo(const GridPlace& cell);
    void LetGo();
    void ShowFrame(bool shown);

    Handle<Camera> _camera;
    Handle<SceneObject> _frame;
    Handle<GridPlace> _cell;
    bool _carrying = false;
    // The frame by which the placement controller must hold what the press picked up.
    std::int64_t _checkAt = 0;
    bool _shown = false;
    // Whether the frame's renderers show `_shown` (false until the frame is first set to it).
    bool _frameSynced = false;
};

}  // namespace boltsquad
