/*
 * Casts a ray from a camera through the pointer in the pointer-event step and gives the object it
 * hits to a PointerRoute for delivery. Each ScenePointer registers with the system when enabled
 * and leaves when disabled. The system picks through the first listed pointer whose camera is
 * active, and keeps the result in _hovered for ObjectUnderPointer.
 */
#include "engine/ui/ui_scene_pointer.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_event_system.h"

namespace boltsquad {

namespace {
ScenePointerSystem* SystemOf(Component& component) {
    Engine* engine = component.Object().Store().Owner();
    return engine ? &engine->System<ScenePointerSystem>() : nullptr;
}
}  // namespace

void ScenePointer::OnEnable() {
    if (ScenePointerSystem* system = SystemOf(*this)) system->Add(*this);
}

void ScenePointer::OnDisable() {
    if (ScenePointerSystem* system = SystemOf(*this)) system->Remove(*this);
}

ScenePointerSystem::ScenePointerSystem(Engine& engine)
    : _input(engine.System<InputSystem>()),
      _interface(engine.System<EventSystem>()),
      _physics(PhysicsWorld::Of(engine)),
      _route(_input, PointerRoute::Takers::OnlyDeclared) {}

void ScenePointerSystem::Add(ScenePointer& pointer) {
    // Removing first keeps a pointer from being listed twice; it then joins at the end, so the
    // list stays in order of enabling.
    Remove(pointer);
    _pointers.emplace_back(&pointer);
}

void ScenePointerSystem::Remove(ScenePointer& pointer) {
    // Handles whose pointer is gone are dropped too, so every add or remove also sweeps the list.
    std::erase_if(_pointers, [&](const Handle<ScenePointer>& h) { return !h || h.Get() == &pointer; });
}

SceneObject* ScenePointerSystem::Pick() const {
    // A touch only points while it is down (and in the frame it is lifted, for the up and click).
    if (_input.PointerIsTouch() && !_input.GetButton(0) && !_input.GetButtonUp(0)) return nullptr;
    if (_interface.Enabled && _interface.IsPointerOverWidget()) return nullptr;
    for (const Handle<ScenePointer>& h : _pointers) {
        const ScenePointer* pointer = h.Get();
        const Camera* camera = pointer ? pointer->GetComponent<Camera>() : nullptr;
        if (!camera || !camera->IsActiveAndEnabled()) continue;
        const Ray ray = camera->ScreenPointToRay(_input.PointerPosition());
        RaycastHit hit;
        _physics.SyncTransforms();
        if (_physics.Raycast(ray.Origin, ray.Direction, hit, pointer->MaxDistance, pointer->LayerMask,
                             pointer->Triggers))
            return hit.Object;
        // The first usable camera decides alone: when its ray misses, later pointers are not
        // tried.
        return nullptr;
    }
    return nullptr;
}

void ScenePointerSystem::OnPointerEvents() {
    // With no pointers left, the route still runs while an object holds the primary press, so that
    // the press can be followed to its end; Pick then returns null.
    if (_pointers.empty() && !_route.PressedObject(0)) {
        _hovered.Reset();
        return;
    }
    _hovered = Pick();
    PointerEventData data;
    data.Position = _input.PointerPosition();
    data.Delta = _input.PointerDelta();
    _route.DragThreshold = _interface.DragThreshold;
    _route.Deliver(_hovered.Get(), data);
}

}  // namespace boltsquad
