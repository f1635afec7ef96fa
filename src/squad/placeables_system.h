#pragma once
// The placement controller: turns pointer presses and releases into picking up, dropping and
// merging placeables. In the squad game the placeables are the fighters on the merge grid;
// while one is held the grid moves it under the pointer and names a merge partner, and on
// release the controller moves it into the snapped cell, merges it, or sends it back.
//
// Invariant kept through every release: a fighter stands on the cell that its GridPlace and its
// record's Place name, and a cell is occupied exactly while a fighter stands on it.
//
// A press on a fighter picks it up at once, but the grid's drag starts only once the pointer has
// moved a few pixels (TapSlop): a press released without a drag puts the fighter back where it
// stood. After every release the fighter shows its own materials again.
//
// From battle start on, nothing is picked up or dropped: presses on the ground steer the squad
// (combat's steering area), and a fighter held at that moment goes back to its cell.
#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/material.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "squad/placeable_object.h"

namespace boltsquad {

class GridPlace;

enum class PlaceableMoverState : std::int32_t {
    idle = 0,
    create = 1,
    onDrag = 2,
    toPlace = 3,
    rotation = 4,
    toReplace = 5,
};

// The shop panel's side of a drag that began on one of its items.
class IPlaceablePanel {
public:
    virtual ~IPlaceablePanel() = default;
    virtual void EnableScroll() = 0;
};

// The rotation control that turns an object fixed in place.
class IRotationControl {
public:
    virtual ~IRotationControl() = default;
    virtual void SetTargetTransform(SceneObject& target) = 0;
    // Nothing to turn any more: the object was confirmed or removed.
    virtual void ClearTarget() = 0;
};

class PlaceablesSystem : public ComponentOf<PlaceablesSystem> {
public:
    static PlaceablesSystem* Instance(Engine& engine);

    bool CanRotate() const { return _canRotate; }
    bool Replaced() const { return _replaced; }
    PlaceableMoverState State() const { return _state; }
    PlaceableObject* SelectedPlaceable() const;
    // Set by the rotation control whenever it turns an object.
    bool Rotated = false;

    // Starts dragging a new copy of `placeable` for a shop panel item (a component implementing
    // IPlaceablePanel, or null). Refused, with a log line, while an object is held or being
    // turned: a second copy would orphan the first. The copy follows the pointer until the
    // release of that press, which began on the panel, and counts as placed only once it is
    // dropped where it may stay; released anywhere else (over nothing, over the interface, over
    // another object) it is destroyed.
    bool SetPlaceableObject(const PlaceableObject& placeable, Component* panelItem);
    // Whether a panel item may start a copy now: nothing held, nothing being turned.
    bool CanTakeFromPanel() const { return !_selectedPlaceable && !_canRotate; }
    // Creates a new copy of `placeable` and hands it to the grid's drag; the state stays as it is.
    void SetPlaceableObject(const PlaceableObject& placeable);
    // Fixes the held object where it stands and starts its rotation: the grid stops dragging it.
    bool SetPlaceableOnScene();
    // Ends the rotation: the object is released onto the pickable layer with its own look, its
    // turn recorded (a later refused move brings it back to it), and nothing is turned any more.
    void OnRotateComplete();
    // Destroys the held object (freeing its cell) and returns to idle, ending any rotation.
    void DestroySelectedObject();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    bool BattleStarted() const { return _battleStarted; }
    // How far, in pixels, the pointer may move between press and release for a tap.
    static constexpr float TapSlop = 8;
    // True once the held object's drag has begun (the pointer left the tap's slop).
    bool Dragging() const { return _dragging; }

    // ---- Authoring (the scene and tests)
    void SetMaterials(const Material& onDrag, const Material& onForbiddenZone) {
        _onDragMaterial = onDrag;
        _onForbiddenZoneMaterial = onForbiddenZone;
    }
    void SetCamera(Camera* camera) { _camera = camera; }
    void SetPlaceablesParent(SceneObject* parent) { _placeablesParent = parent; }
    // A component implementing IRotationControl.
    void SetSwipeScreen(Component* swipeScreen) { _swipeScreen = swipeScreen; }
    void SetCreatePoint(SceneObject* point) { _onCreatePleaceablePoint = point; }

private:
    void OnBattleStart();
    void PickUp(PlaceableObject& placeable, glm::vec3 hitPoint);
    // Starts the grid's drag of the held object once the pointer has left the tap's slop.
    void FollowOnceMoved(PlaceableObject& held);
    // A release without a drag: the held object goes back untouched.
    void PutBack();
    void DropOnGrid(PlaceableObject& held);
    void ReleaseOverObject(PlaceableObject& held);
    // Sends the held object back (or destroys a never-placed one); `shake` shows the return.
    void FailedDrop(PlaceableObject& held, bool shake = true);
    void OnReplaceFailed();
    // A placeable that is not a fighter (shop furniture) dropped on the grid: it takes the cell
    // it snapped to, if free, and stays held, fixed there for turning.
    void DropFurniture(PlaceableObject& held);
    // The held object is no longer held: the drag's own flags go with it.
    void ForgetHeld();
    IRotationControl* RotationControl() const;
    // Moves the held fighter's occupancy and records from its cell to `cell`.
    void MoveIntoCell(PlaceableObject& held, GridPlace& cell);

    Material _onDragMaterial{"OnDrag"};
    Material _onForbiddenZoneMaterial{"OnForbiddenZone"};
    Handle<Camera> _camera;
    Handle<SceneObject> _placeablesParent;
    Handle<Component> _swipeScreen;
    Handle<SceneObject> _onCreatePleaceablePoint;
    PlaceableMoverState _state = PlaceableMoverState::idle;
    bool _canRotate = false;
    bool _replaced = false;
    bool _battleStarted = false;
    Handle<PlaceableObject> _selectedPlaceable;
    bool _dragging = false;
    glm::vec2 _pressPoint{0};
    glm::vec3 _grabOffset{0};
    Handle<Component> _panelItem;
    // The held object came from the panel: its press began on a widget, and its release ends it.
    bool _panelDrag = false;
};

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::PlaceableMoverState, {boltsquad::PlaceableMoverState::idle, "idle"},
                     {boltsquad::PlaceableMoverState::create, "create"},
                     {boltsquad::PlaceableMoverState::onDrag, "onDrag"},
                     {boltsquad::PlaceableMoverState::toPlace, "toPlace"},
                     {boltsquad::PlaceableMoverState::rotation, "rotation"},
                     {boltsquad::PlaceableMoverState::toReplace, "toReplace"});
