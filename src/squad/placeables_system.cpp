#include "squad/placeables_system.h"

#include <vector>

#include <glm/geometric.hpp>

#include "combat/player_bot.h"
#include "core/roles.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/ui_event_system.h"
#include "progress/events_name.h"
#include "progress/squad_record.h"
#include "squad/drag_feedback.h"
#include "squad/grid_place.h"
#include "squad/next_grid.h"
#include "squad/placeable_object.h"
#include "squad/pointer_pick.h"
#include "squad/squad_roles.h"

namespace boltsquad {
namespace {

// Moves the object, and every descendant that shares its layer, to `layer`: the whole fighter
// leaves or rejoins the pointer ray's layers, while parts on layers of their own keep them.
void MoveToLayer(SceneObject& object, int layer) {
    const int from = object.Layer();
    std::vector<SceneObject*> open{&object};
    while (!open.empty()) {
        SceneObject* o = open.back();
        open.pop_back();
        if (o->Layer() == from) o->SetLayer(layer);
        for (SceneObject* child : o->Children()) open.push_back(child);
    }
}

// Whether the pointer is over an interface widget at this frame's hit test.
bool PointerOverInterface(const Component& self) {
    Engine* engine = self.Object().Store().Owner();
    const EventSystem* events = engine ? engine->FindSystem<EventSystem>() : nullptr;
    return events && events->Enabled && events->IsPointerOverWidget();
}

}  // namespace

PlaceablesSystem* PlaceablesSystem::Instance(Engine& engine) { return InstanceOf<PlaceablesSystem>(engine); }

PlaceableObject* PlaceablesSystem::SelectedPlaceable() const { return _selectedPlaceable.Get(); }

void PlaceablesSystem::OnCreate() { RegisterSingleInstance(*this); }

void PlaceablesSystem::OnEnable() {
    ListenEvent<BattleStartEvent>(EngineOf(*this),
                                  Delegate<void()>::Bind(this, &PlaceablesSystem::OnBattleStart));
}

void PlaceablesSystem::OnDisable() {
    StopListeningEvent<BattleStartEvent>(EngineOf(*this),
                                         Delegate<void()>::Bind(this, &PlaceablesSystem::OnBattleStart));
}

void PlaceablesSystem::OnBattleStart() {
    _battleStarted = true;
    if (PlaceableObject* held = _selectedPlaceable.Get()) {
        FailedDrop(*held, false);
        _selectedPlaceable.Reset();
    }
}

void PlaceablesSystem::OnFrame() {
    // The fighters' leader keeps a hit volume on the placed layer in battle; it must not be
    // dragged to another cell mid-battle.
    if (_battleStarted) return;
    Camera* camera = PointerCamera(EngineOf(*this), _camera);
    if (!camera) return;
    if (_state == PlaceableMoverState::rotation) return;

    // A press that began on an interface widget belongs to the interface, except the one that
    // pulled the held object out of the shop panel: its release ends that drag.
    const bool down = Input::PrimaryDownInScene(EngineOf(*this));
    PlaceableObject* held = _selectedPlaceable.Get();
    const bool up =
        Input::PrimaryUpInScene(EngineOf(*this)) || (_panelDrag && held && Input::PrimaryUp(EngineOf(*this)));

    if (held && !_dragging) {
        FollowOnceMoved(*held);
        if (up && !_dragging) {
            PutBack();
            return;
        }
    }

    std::optional<RaycastHit> pick = PickUnderPointer(*camera);
    // A copy from the panel let go over the interface (back over the panel, say) is let go
    // over nothing.
    if (_panelDrag && PointerOverInterface(*this)) pick.reset();
    if (!pick) {
        if (up && held) {
            FailedDrop(*held);
            _selectedPlaceable.Reset();
        }
        return;
    }
    const RaycastHit& hit = *pick;

    if (hit.Object->Layer() == DragSurfaceLayer || !held) {
        if (down) {
            if (held) return;
            // The placeable may sit on a parent of the collider's object.
            PlaceableObject* placeable = hit.Object->GetComponentInParent<PlaceableObject>();
            if (placeable) PickUp(*placeable, hit.Point);
            return;
        }
        if (up && _state == PlaceableMoverState::onDrag && held) {
            if (!held->CanStayHere()) {
                FailedDrop(*held);
                _selectedPlaceable.Reset();
            } else {
                DropOnGrid(*held);
            }
        }
        return;
    }

    if (up) {
        ReleaseOverObject(*held);
        _selectedPlaceable.Reset();
    }
}

void PlaceablesSystem::PickUp(PlaceableObject& placeable, glm::vec3 hitPoint) {
    _selectedPlaceable = &placeable;
    // The ray then passes through the held fighter to what lies under it.
    MoveToLayer(placeable.Object(), HeldObjectLayer);
    placeable.OnDragStart();
    _grabOffset = hitPoint - placeable.Object().Position();
    _pressPoint = Input::PointerPosition(EngineOf(*this));
    _dragging = false;
    _replaced = true;
    _state = PlaceableMoverState::onDrag;
    Audio::PlayEffect(EngineOf(*this), Sounds::PickUp);
}

void PlaceablesSystem::FollowOnceMoved(PlaceableObject& held) {
    if (glm::distance(Input::PointerPosition(EngineOf(*this)), _pressPoint) < TapSlop) return;
    _dragging = true;
    if (NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this))) {
        grid->SetPlaceableObject(held, _grabOffset);
        // The grid has had its step of this frame; a release in this frame reads this one.
        grid->FollowPointer();
    }
}

void PlaceablesSystem::PutBack() {
    PlaceableObject* held = _selectedPlaceable.Get();
    // A tap on placed furniture selects it for turning (or removing) where it stands.
    if (held && !held->PlayerBot() && SetPlaceableOnScene()) return;
    // Nothing was dragged: the fighter never left its cell, and nothing else changes.
    OnReplaceFailed();
}

void PlaceablesSystem::MoveIntoCell(PlaceableObject& held, GridPlace& cell) {
    if (NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this))) grid->Occupy(cell, held);
    if (PlayerBot* bot = held.PlayerBot(); bot && bot->BotModel)
        SquadRecord::Current(EngineOf(*this)).Move(*bot->BotModel, cell.PlaceID);
}

void PlaceablesSystem::DropOnGrid(PlaceableObject& held) {
    if (!held.PlayerBot()) return DropFurniture(held);
    NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this));
    GridPlace* target = grid ? grid->NearestPoint() : nullptr;
    // No cell snapped yet, or the last snapped cell holds another fighter (it is remembered
    // across drags): the fighter goes back rather than leave its cell or share one.
    if (!target || (!target->Empty() && target != held.GetGridPlace())) {
        FailedDrop(held);
        _selectedPlaceable.Reset();
        return;
    }
    // A fighter goes to the cell that it is recorded in, whatever the drag's last snap was.
    held.SetLastPosition(target->Object().Position());
    if (grid && !grid->OnGridPoint()) held.GoToLastPosition();
    MoveToLayer(held.Object(), PlacedObjectLayer);
    if (grid) grid->DisableDrag();
    MoveIntoCell(held, *target);
    Audio::PlayEffect(EngineOf(*this), Sounds::Drop);
    held.SetDefaultMaterial();
    held.OnPlaced();
    BroadcastEvent<EventsName::fighterPlaced>(EngineOf(*this));
    if (auto* panel = dynamic_cast<IPlaceablePanel*>(_panelItem.Get())) panel->EnableScroll();
    _state = PlaceableMoverState::rotation;
    BroadcastEvent<EventsName::placeableOnEndDrag>(EngineOf(*this));
    OnRotateComplete();
}

void PlaceablesSystem::DropFurniture(PlaceableObject& held) {
    NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this));
    GridPlace* target = grid ? grid->NearestPoint() : nullptr;
    // Only a cell that this drag snapped to, free or its own: furniture does not stack.
    if (!target || (!target->Empty() && target->Placeable() != &held)) {
        FailedDrop(held);
        _selectedPlaceable.Reset();
        ForgetHeld();
        return;
    }
    held.Object().SetPosition(target->Object().Position());
    grid->Occupy(*target, held);
    Audio::PlayEffect(EngineOf(*this), Sounds::Drop);
    if (auto* panel = dynamic_cast<IPlaceablePanel*>(_panelItem.Get())) panel->EnableScroll();
    BroadcastEvent<EventsName::placeableOnEndDrag>(EngineOf(*this));
    ForgetHeld();
    // It stays held, fixed on its cell (the grid stops moving it), until the player confirms its
    // turn or removes it.
    SetPlaceableOnScene();
}

void PlaceablesSystem::ReleaseOverObject(PlaceableObject& held) {
    if (held.FirstPlaced) {
        BroadcastEvent<EventsName::placeableOnEndDrag>(EngineOf(*this));
        DestroySelectedObject();
        return;
    }
    NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this));
    PlayerBot* heldBot = held.PlayerBot();
    PlayerBot* partner = grid ? grid->ForMergeBot() : nullptr;
    bool merged = false;
    if (partner && heldBot && CanMerge(*partner, *heldBot)) {
        PlaceableObject* partnerPlaceable = partner->Placeable();
        GridPlace* partnerCell = partnerPlaceable ? partnerPlaceable->GetGridPlace() : nullptr;
        partner->MergeBots(*heldBot);
        // The merge removes one of the two (the roster frees its cell). When the held fighter
        // survives (the leader dropped on a fighter), it takes the absorbed fighter's cell.
        const bool heldSurvived = !held.Object().IsDestroyPending();
        const bool partnerAbsorbed = !partnerPlaceable || partnerPlaceable->Object().IsDestroyPending();
        merged = !heldSurvived || partnerAbsorbed;
        if (heldSurvived && partnerAbsorbed && partnerCell) {
            MoveIntoCell(held, *partnerCell);
            held.SetLastPosition(partnerCell->Object().Position());
        }
    }
    held.Object().SetActive(true);
    held.SetDefaultMaterial();
    held.Show();
    Audio::PlayEffect(EngineOf(*this), merged ? Sounds::Merge : Sounds::Drop);
    BroadcastEvent<EventsName::placeableOnEndDrag>(EngineOf(*this));
    OnReplaceFailed();
    // Refused (the grid named no partner, or the two no longer merge): the way home shows.
    if (!merged) DragFeedback::ShakeHome(held);
}

void PlaceablesSystem::FailedDrop(PlaceableObject& held, bool shake) {
    if (held.FirstPlaced) {
        BroadcastEvent<EventsName::placeableOnEndDrag>(EngineOf(*this));
        DestroySelectedObject();
    } else {
        Audio::PlayEffect(EngineOf(*this), Sounds::Drop);
        OnReplaceFailed();
        if (shake) DragFeedback::ShakeHome(held);
    }
}

void PlaceablesSystem::OnReplaceFailed() {
    if (PlaceableObject* held = _selectedPlaceable.Get()) {
        MoveToLayer(held->Object(), PlacedObjectLayer);
        held->SetDefaultMaterial();
        held->Show();
        // The grid records every snapped cell as the last position; a fighter that did not
        // move goes back to the cell it is recorded in.
        if (GridPlace* own = held->GetGridPlace()) held->SetLastPosition(own->Object().Position());
        held->GoToLastPosition();
        held->SetLastRotation();
        held->SetPlaceableState(PlaceableState::toReplace);
    }
    if (NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this))) grid->DisableDrag();
    _selectedPlaceable.Reset();
    _dragging = false;
    _state = PlaceableMoverState::idle;
    ForgetHeld();
}

void PlaceablesSystem::ForgetHeld() {
    _panelDrag = false;
    _panelItem.Reset();
}

IRotationControl* PlaceablesSystem::RotationControl() const {
    return dynamic_cast<IRotationControl*>(_swipeScreen.Get());
}

void PlaceablesSystem::SetPlaceableObject(const PlaceableObject& placeable) {
    SceneObject& copy = Instantiate(EngineOf(*this), placeable.Object(), glm::vec3(50, 0, 0),
                                    placeable.Object().Rotation(), _placeablesParent.Get());
    PlaceableObject* held = copy.GetComponent<PlaceableObject>();
    if (!held) return;
    _selectedPlaceable = held;
    held->PlacedOnFirstFrame = false;
    held->FirstPlaced = true;  // whatever the original's, the copy has never been placed
    const glm::vec3 start = _onCreatePleaceablePoint ? _onCreatePleaceablePoint->Position() : glm::vec3(0);
    held->Init(_onDragMaterial, _onForbiddenZoneMaterial, start);
    held->OnDragStart();
    MoveToLayer(copy, HeldObjectLayer);
    // The press was on the panel: the copy follows the pointer from the start.
    _dragging = true;
    if (NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this))) grid->SetPlaceableObject(*held);
}

bool PlaceablesSystem::SetPlaceableObject(const PlaceableObject& placeable, Component* panelItem) {
    if (!CanTakeFromPanel()) {
        Log::Info("PlaceablesSystem: an object is held or being turned; the panel makes no other copy");
        return false;
    }
    SetPlaceableObject(placeable);
    if (!_selectedPlaceable) return false;
    _panelItem = panelItem;
    _panelDrag = true;
    _state = PlaceableMoverState::onDrag;
    BroadcastEvent<EventsName::placeableOnBeginDrag>(EngineOf(*this));
    return true;
}

bool PlaceablesSystem::SetPlaceableOnScene() {
    if (_canRotate) return false;
    PlaceableObject* held = _selectedPlaceable.Get();
    if (!held || !held->CanStayHere()) return false;
    held->OnPlaced();
    // Fixed where it stands: the grid no longer moves it under the pointer.
    if (NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this)); grid && grid->OnDragPlaceable() == held)
        grid->DisableDrag();
    if (IRotationControl* control = RotationControl()) control->SetTargetTransform(held->Object());
    _canRotate = true;
    _state = PlaceableMoverState::rotation;
    return true;
}

void PlaceablesSystem::OnRotateComplete() {
    _canRotate = false;
    _state = PlaceableMoverState::idle;
    _dragging = false;
    if (IRotationControl* control = RotationControl()) control->ClearTarget();
    if (PlaceableObject* held = _selectedPlaceable.Get()) {
        // Released where it stands, pickable again, with its own look and its turn recorded.
        MoveToLayer(held->Object(), PlacedObjectLayer);
        held->SetDefaultMaterial();
        held->OnPlaced();
        held->SetPlaceableState(PlaceableState::toReplace);
        _selectedPlaceable.Reset();
    }
    ForgetHeld();
}

void PlaceablesSystem::DestroySelectedObject() {
    _state = PlaceableMoverState::idle;
    // A removal ends the rotation too, or no later object could be fixed for turning.
    _canRotate = false;
    if (IRotationControl* control = RotationControl()) control->ClearTarget();
    if (PlaceableObject* held = _selectedPlaceable.Get()) {
        if (NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this))) {
            grid->Vacate(*held);
            if (grid->OnDragPlaceable() == held) grid->DisableDrag();
        }
        Destroy(held->Object());
    }
    _selectedPlaceable.Reset();
    ForgetHeld();
}

}  // namespace boltsquad
