/*
 * Moves a placeable through its drag and placement states, swaps the materials of its parts to
 * match, and keeps the position and rotation it can be put back to. OnCreate copies each part's
 * own material, which SetDefaultMaterial later restores. The trigger callbacks keep _canStayHere
 * and the forbidden tint up to date while the object is dragged or in the rotation state.
 */
#include "squad/placeable_object.h"

#include "combat/player_bot.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

namespace {
// A renderer without materials has no slot 0 to replace, so it gets its first one added.
void ShowMaterial(MeshRenderer& renderer, const Material& material) {
    if (renderer.MaterialCount() == 0) renderer.AddMaterial(material);
    else renderer.SetMaterial(0, material);
}
}  // namespace

boltsquad::PlayerBot* PlaceableObject::PlayerBot() const {
    return dynamic_cast<boltsquad::PlayerBot*>(_playerBot.Get());
}

void PlaceableObject::SetPlayerBot(boltsquad::PlayerBot* bot) { _playerBot = static_cast<Component*>(bot); }

void PlaceableObject::Init(const Material& onDragMaterial, std::optional<Material> onForbiddenZoneMaterial,
                           glm::vec3 position) {
    _onDragMaterial = onDragMaterial;
    _onForbidenZoneMaterial = std::move(onForbiddenZoneMaterial);
    // Only the position half is set. The rotation stays the zero quaternion, which is no valid
    // rotation, until OnPlaced records a real one, so SetLastRotation must come after that.
    _lastPositionAndRotation.first = position;
}

void PlaceableObject::OnCreate() {
    // A missing part still gets an entry, so that index n means the same part in both lists.
    // Renderers must be added before this runs to have their materials remembered.
    for (const auto& part : _meshRenderers) {
        Material* own = part ? part->GetMaterial(0) : nullptr;
        _startMaterials.push_back(own ? *own : Material{});
    }
}

void PlaceableObject::OnFirstFrame() {
    if (PlacedOnFirstFrame) OnPlaced();
}

void PlaceableObject::ShowOnEveryPart(const Material& material) {
    for (const auto& part : _meshRenderers)
        if (part) ShowMaterial(*part, material);
}

void PlaceableObject::OnDragStart() {
    _placeableState = PlaceableState::onDrag;
    ShowOnEveryPart(_onDragMaterial);
}

void PlaceableObject::OnPlaced() {
    _placeableState = PlaceableState::rotation;
    _lastPositionAndRotation = {Object().Position(), Object().Rotation()};
    FirstPlaced = false;
}

void PlaceableObject::OnRotated() { _placeableState = PlaceableState::toReplace; }

void PlaceableObject::SetDefaultMaterial() {
    // Stops at the shorter list, since a renderer added after OnCreate has no remembered material.
    for (std::size_t n = 0; n < _meshRenderers.size() && n < _startMaterials.size(); ++n)
        if (_meshRenderers[n]) ShowMaterial(*_meshRenderers[n], _startMaterials[n]);
}

bool PlaceableObject::ShowsOwnMaterials() const {
    for (std::size_t n = 0; n < _meshRenderers.size() && n < _startMaterials.size(); ++n) {
        const MeshRenderer* part = _meshRenderers[n].Get();
        const Material* shown = part ? part->GetMaterial(0) : nullptr;
        // A part that is gone or has no material cannot differ, so it does not affect the answer.
        if (!shown) continue;
        const Material& own = _startMaterials[n];
        if (shown->Name != own.Name || shown->Colours() != own.Colours() || shown->Floats() != own.Floats())
            return false;
    }
    return true;
}

void PlaceableObject::Show() {
    for (const auto& part : _meshRenderers)
        if (part) part->Visible = true;
}

void PlaceableObject::Hide() {
    for (const auto& part : _meshRenderers)
        if (part) part->Visible = false;
}

glm::vec3 PlaceableObject::GoToLastPosition() {
    Object().SetPosition(_lastPositionAndRotation.first);
    return Object().Position();
}

void PlaceableObject::SetLastPosition(glm::vec3 position) { _lastPositionAndRotation.first = position; }

glm::quat PlaceableObject::SetLastRotation() {
    Object().SetRotation(_lastPositionAndRotation.second);
    return Object().Rotation();
}

void PlaceableObject::DisableCollision() {
    for (const auto& shape : _collisions)
        if (shape) shape->SetEnabled(false);
}

void PlaceableObject::OnTriggerStay(Collider& other) {
    // In the other states a touch changes neither the tint nor _canStayHere.
    if (_placeableState != PlaceableState::onDrag && _placeableState != PlaceableState::rotation) return;
    if (other.Object().Layer() != ForbiddenZoneLayer) return;
    // The flag drops even when no forbidden material was given; only the tint is optional.
    _canStayHere = false;
    if (_onForbidenZoneMaterial) ShowOnEveryPart(*_onForbidenZoneMaterial);
}

// Leaving a collider of whatever layer clears the mark. If a forbidden zone is still touched while
// dragging or rotating, the next OnTriggerStay sets it again.
void PlaceableObject::OnTriggerEnd(Collider& /*other*/) {
    if (_placeableState == PlaceableState::onDrag) ShowOnEveryPart(_onDragMaterial);
    else SetDefaultMaterial();
    _canStayHere = true;
}

}  // namespace boltsquad
