#pragma once
// The handle that makes a scene object something the player picks up, drags and puts down:
// every squad fighter carries one. It remembers where the object last stood and how it was
// turned (so a failed drag can put it back), tints every visible part while dragged or over a
// forbidden zone (ForbiddenZoneLayer) and restores the parts' own materials afterwards.
//
// The placement controller drives it through PlaceableState; the grid writes its cell (Occupy)
// and the position half of the last placement each time it snaps the dragged object to a cell.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/enum_names.h"
#include "core/layers.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/material.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace boltsquad {

class PlayerBot;
class GridPlace;
class NextGrid;

enum class PlaceableState : std::int32_t {
    create = 0,
    onDrag = 1,
    toPlace = 2,
    rotation = 3,
    toReplace = 4,
};

enum class PlaceableID : std::int32_t {
    none = 0,
    vase = 1,
    small_bed = 2,
    large_bed = 3,
    armchair = 4,
    sofa = 5,
    drum = 6,
    oven = 7,
    plant = 8,
    mirror = 9,
    seat = 10,
    cabinet = 11,
    smallDresser = 12,
};

class PlaceableObject : public ComponentOf<PlaceableObject> {
public:
    PlaceableObject() { _startMaterials.reserve(8); }

    boltsquad::PlaceableID PlaceableID() const { return _placeableID; }
    boltsquad::PlaceableState PlaceableState() const { return _placeableState; }
    // The placement controller sets toReplace directly.
    void SetPlaceableState(boltsquad::PlaceableState state) { _placeableState = state; }
    // The fighter this object is the handle of; null for other objects.
    boltsquad::PlayerBot* PlayerBot() const;
    bool CanStayHere() const { return _canStayHere; }

    void Init(const Material& onDragMaterial, std::optional<Material> onForbiddenZoneMaterial,
              glm::vec3 position);
    void OnDragStart();
    // Records the current position and rotation as the last ones; the object counts as placed.
    void OnPlaced();
    void OnRotated();
    void SetDefaultMaterial();
    // True while every visible part shows its own material (name, colours and floats), as it
    // did when the object was made.
    bool ShowsOwnMaterials() const;
    void Show();
    void Hide();
    // Moves to the recorded position (the rotation is not touched) and answers the position it has now.
    glm::vec3 GoToLastPosition();
    void SetLastPosition(glm::vec3 position);
    // Turns to the recorded rotation and answers the rotation it has now.
    glm::quat SetLastRotation();
    void DisableCollision();

    glm::vec3 LastPosition() const { return _lastPositionAndRotation.first; }
    glm::quat LastRotation() const { return _lastPositionAndRotation.second; }

    // The cell the object occupies, if any (the grid sets it with NextGrid::Occupy).
    template <class Cell = boltsquad::GridPlace>
    Cell* GetGridPlace() const {
        return dynamic_cast<Cell*>(_gridPlace.Get());
    }
    // True until the object has been placed once.
    bool FirstPlaced = true;
    // Whether the object counts as placed from its first frame on, where it was made. False for a
    // copy made on demand (the shop's): it counts as placed only once it is dropped where it may
    // stay, so a copy let go anywhere else is destroyed instead of kept.
    bool PlacedOnFirstFrame = true;

    void OnCreate() override;
    void OnFirstFrame() override;
    // A touch counts from its first physics step on, not only from the steps that follow it.
    void OnTriggerBegin(Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(Collider& other) override;
    void OnTriggerEnd(Collider& other) override;

    // ---- Authoring (templates and tests)
    void SetPlaceableID(boltsquad::PlaceableID id) { _placeableID = id; }
    void SetPlayerBot(boltsquad::PlayerBot* bot);
    void AddCollision(Collider& collider) { _collisions.emplace_back(&collider); }
    void AddMeshRenderer(MeshRenderer& renderer) { _meshRenderers.emplace_back(&renderer); }
    const std::vector<Handle<MeshRenderer>>& MeshRenderers() const { return _meshRenderers; }

private:
    friend class NextGrid;
    void ShowOnEveryPart(const Material& material);

    boltsquad::PlaceableID _placeableID = boltsquad::PlaceableID::none;
    boltsquad::PlaceableState _placeableState = boltsquad::PlaceableState::create;
    Handle<Component>
        _playerBot;  // a PlayerBot; kept as a component handle so this header needs no combat types
    std::vector<Handle<Collider>> _collisions;
    std::vector<Handle<MeshRenderer>> _meshRenderers;
    Material _onDragMaterial{"OnDrag"};
    std::optional<Material> _onForbidenZoneMaterial;
    // Copies of each visible part's own first material, in the order of _meshRenderers.
    std::vector<Material> _startMaterials;
    std::pair<glm::vec3, glm::quat> _lastPositionAndRotation{glm::vec3(0), glm::quat(0, 0, 0, 0)};
    bool _canStayHere = true;
    // A GridPlace component, held as a weak component handle so that this header does not
    // depend on the grid.
    Handle<Component> _gridPlace;
};

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::PlaceableID, {boltsquad::PlaceableID::none, "none"},
                     {boltsquad::PlaceableID::vase, "vase"}, {boltsquad::PlaceableID::small_bed, "small_bed"},
                     {boltsquad::PlaceableID::large_bed, "large_bed"},
                     {boltsquad::PlaceableID::armchair, "armchair"}, {boltsquad::PlaceableID::sofa, "sofa"},
                     {boltsquad::PlaceableID::drum, "drum"}, {boltsquad::PlaceableID::oven, "oven"},
                     {boltsquad::PlaceableID::plant, "plant"}, {boltsquad::PlaceableID::mirror, "mirror"},
                     {boltsquad::PlaceableID::seat, "seat"}, {boltsquad::PlaceableID::cabinet, "cabinet"},
                     {boltsquad::PlaceableID::smallDresser, "smallDresser"});
