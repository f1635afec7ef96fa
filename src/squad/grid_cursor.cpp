#include "squad/grid_cursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "core/layers.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "squad/grid_place.h"
#include "squad/next_grid.h"
#include "squad/placeable_object.h"
#include "squad/placeables_system.h"
#include "squad/pointer_pick.h"

namespace boltsquad {
namespace {

// Where on a cell the pointer may aim: on its fighter's body at a few heights, or on its ground
// a little off the middle towards each side (offsets in cell sizes).
constexpr float BodyHeights[] = {0.9f, 0.5f, 1.3f, 0.2f};
constexpr glm::vec2 GroundOffsets[] = {{0, 0}, {0, 0.3f}, {0.3f, 0}, {-0.3f, 0}, {0, -0.3f}};

}  // namespace

NextGrid* GridCursor::Grid() const { return GetComponent<NextGrid>(); }

Camera* GridCursor::ViewCamera() const { return PointerCamera(EngineOf(*this), _camera); }

std::optional<PlaceID> GridCursor::Cell() const {
    if (const GridPlace* cell = _cell.Get()) return cell->PlaceID;
    return std::nullopt;
}

std::vector<GridPlace*> GridCursor::Cells() const {
    std::vector<GridPlace*> cells;
    if (const NextGrid* grid = Grid())
        for (const auto& plane : grid->GridPointPositions())
            for (const auto& row : plane)
                for (const auto& cell : row)
                    if (GridPlace* c = cell.Get(); c && c->Object().ActiveInHierarchy()) cells.push_back(c);
    return cells;
}

void GridCursor::OnEnable() { UiFocus::System(EngineOf(*this)).AddStop(*this, *this); }

void GridCursor::OnDisable() {
    LetGo();
    ShowFrame(false);
    if (FocusSystem* focus = EngineOf(*this).FindSystem<FocusSystem>()) focus->RemoveStop(*this);
}

glm::vec2 GridCursor::ScreenPoint(const GridPlace& cell) const {
    const Camera* camera = ViewCamera();
    return camera ? glm::vec2(camera->WorldToScreenPoint(cell.Object().Position())) : glm::vec2(0);
}

std::optional<Rect2D> GridCursor::FocusArea() const {
    const PlaceablesSystem* controller = InstanceOf<PlaceablesSystem>(EngineOf(*this));
    if (!ViewCamera() || (controller && controller->BattleStarted())) return std::nullopt;
    const std::vector<GridPlace*> cells = Cells();
    if (cells.empty()) return std::nullopt;
    Rect2D area{glm::vec2(std::numeric_limits<float>::max()),
                glm::vec2(std::numeric_limits<float>::lowest())};
    std::vector<glm::vec2> points;
    for (const GridPlace* cell : cells) points.push_back(ScreenPoint(*cell));
    for (glm::vec2 p : points) {
        area.Min = glm::min(area.Min, p);
        area.Max = glm::max(area.Max, p);
    }
    // Half the gap between the nearest two cells around the outer ones: the tiles' own reach.
    float gap = std::numeric_limits<float>::max();
    for (std::size_t a = 0; a < points.size(); ++a)
        for (std::size_t b = a + 1; b < points.size(); ++b)
            gap = std::min(gap, glm::distance(points[a], points[b]));
    const float margin = points.size() > 1 ? 0.5f * gap : 20.0f;
    area.Min -= glm::vec2(margin);
    area.Max += glm::vec2(margin);
    return area;
}

void GridCursor::FocusEnter(glm::vec2 from) {
    GridPlace* nearest = nullptr;
    float best = 0;
    for (GridPlace* cell : Cells()) {
        const float d = glm::distance(ScreenPoint(*cell), from);
        if (!nearest || d < best) {
            nearest = cell;
            best = d;
        }
    }
    _cell = nearest;
}

void GridCursor::FocusLeave() {
    // Leaving with a fighter held drops it where the cursor stands, as a release of the mouse would.
    LetGo();
}

bool GridCursor::FocusStep(FocusDirection direction) {
    const GridPlace* from = _cell.Get();
    if (!from) return false;
    const glm::vec2 start = ScreenPoint(*from);
    const glm::vec2 toward = Toward(direction);
    GridPlace* best = nullptr;
    float bestCost = 0;
    for (GridPlace* cell : Cells()) {
        if (cell == from) continue;
        const glm::vec2 step = ScreenPoint(*cell) - start;
        const float along = glm::dot(step, toward);
        if (along <= 1) continue;
        // The next cell along the line: the gap across it counts double.
        const float cost = along + 2 * std::abs(glm::dot(step, glm::vec2(-toward.y, toward.x)));
        if (!best || cost < bestCost) {
            best = cell;
            bestCost = cost;
        }
    }
    if (!best) return _carrying;  // a carried fighter keeps the focus on the grid
    _cell = best;
    if (_carrying) MovePointerTo(*best);
    return true;
}

glm::vec2 GridCursor::FocusPoint() const {
    const GridPlace* cell = _cell.Get();
    return cell ? ScreenPoint(*cell) : glm::vec2(0);
}

glm::vec2 GridCursor::PointFor(const GridPlace& cell) const {
    const Camera* camera = ViewCamera();
    if (!camera) return glm::vec2(0);
    const glm::vec3 at = cell.Object().Position();
    auto screen = [&](glm::vec3 world) { return glm::vec2(camera->WorldToScreenPoint(world)); };
    // The held fighter is on the layer the pick skips: its own cell counts as free ground.
    const PlaceableObject* standing = cell.Empty() ? nullptr : cell.Placeable();
    const NextGrid* grid = Grid();
    if (standing && grid && grid->OnDragPlaceable() == standing) standing = nullptr;
    const PlaceablesSystem* controller = InstanceOf<PlaceablesSystem>(EngineOf(*this));
    if (standing && controller && controller->SelectedPlaceable() == standing) standing = nullptr;
    if (standing) {
        for (float height : BodyHeights) {
            const glm::vec2 p = screen(at + glm::vec3(0, height, 0));
            const std::optional<RaycastHit> hit = PickAt(*camera, p);
            if (hit && hit->Object->GetComponentInParent<PlaceableObject>() == standing) return p;
        }
        return screen(at + glm::vec3(0, BodyHeights[0], 0));
    }
    const glm::vec3 size = grid ? grid->CellSize() : glm::vec3(1);
    for (glm::vec2 offset : GroundOffsets) {
        const glm::vec3 ground = at + glm::vec3(offset.x * size.x, 0, offset.y * size.z);
        const glm::vec2 p = screen(ground);
        const std::optional<RaycastHit> hit = PickAt(*camera, p);
        if (hit && hit->Object->Layer() == DragSurfaceLayer &&
            glm::distance(glm::vec2(hit->Point.x, hit->Point.z), glm::vec2(at.x, at.z)) < 0.5f * size.x)
            return p;
    }
    return screen(at);
}

void GridCursor::MovePointerTo(const GridPlace& cell) {
    Input::System(EngineOf(*this)).SetPointer(PointFor(cell), InputOrigin::Game);
}

void GridCursor::FocusPress() {
    const GridPlace* cell = _cell.Get();
    if (!cell) return;
    InputSystem& input = Input::System(EngineOf(*this));
    if (_carrying) {
        MovePointerTo(*cell);
        input.ReleaseButton(0, InputOrigin::Game);
        _carrying = false;
        return;
    }
    // Only a standing fighter is picked up; a press on a free cell does nothing.
    if (cell->Empty() || !cell->Placeable()) return;
    MovePointerTo(*cell);
    input.PressButton(0, InputOrigin::Game);
    _carrying = true;
    // The press takes effect next frame and the controller picks up in that frame's step.
    _checkAt = Time::FrameCount(EngineOf(*this)) + 2;
}

void GridCursor::LetGo() {
    if (!_carrying) return;
    _carrying = false;
    if (Object().IsLive()) Input::System(EngineOf(*this)).ReleaseButton(0, InputOrigin::Game);
}

void GridCursor::OnFrame() {
    Engine& engine = EngineOf(*this);
    // A carry that the controller did not take up, or that ended without the cursor (the battle
    // began, the fighter went): the cursor's press is let go.
    if (_carrying && Time::FrameCount(engine) >= _checkAt) {
        const PlaceablesSystem* controller = InstanceOf<PlaceablesSystem>(engine);
        if (!controller || !controller->SelectedPlaceable() || controller->BattleStarted()) LetGo();
    }
    const FocusSystem* focus = engine.FindSystem<FocusSystem>();
    const bool shown = focus && focus->RingShown() && focus->IsFocused(*this) && _cell && FocusArea();
    // The frame's renderers are walked only when it shows or hides, so a steady frame makes no list.
    if (shown != _shown || !_frameSynced) ShowFrame(shown);
    if (shown)
        if (SceneObject* frame = _frame.Get()) frame->SetPosition(_cell->Object().Position());
}

void GridCursor::ShowFrame(bool shown) {
    _shown = shown;
    SceneObject* frame = _frame.Get();
    _frameSynced = frame != nullptr;
    if (!frame) return;
    for (MeshRenderer* renderer : frame->GetComponentsInChildren<MeshRenderer>()) renderer->Visible = shown;
}

}  // namespace boltsquad
