#pragma once
// The pointer's route into the scene, for scenes that ask for it: a ScenePointer on a camera
// makes the objects under the ray through the pointer (the nearest collider on its layers)
// receive pointer events, by the same rules as widgets (PointerRoute), so that a component on a
// scene object can take presses and releases on its object.
//
// Opt-in twice over: nothing happens in a scene without a ScenePointer, and on scene objects only
// components that derive from PointerEventReceiver take events (colliders, meshes and the game's
// other components never swallow a press). The interface comes first: while the pointer is over
// a widget the scene has nothing under the pointer, so a press on a widget never reaches the
// scene, and the scene-facing input reads (Input::PrimaryDownInScene) are untouched by this route.
//
// The ray is cast in the pointer-event step, after the interface's events, against colliders as
// they stand then.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui_pointer_route.h"

namespace boltsquad {

class Camera;
class EventSystem;
class PhysicsWorld;

// On a camera's object: the scene under this camera takes pointer events.
class ScenePointer : public ComponentOf<ScenePointer> {
public:
    std::uint32_t LayerMask = AllLayers;
    QueryTriggers Triggers = QueryTriggers::Ignore;
    float MaxDistance = std::numeric_limits<float>::infinity();

    void OnEnable() override;
    void OnDisable() override;
};

class ScenePointerSystem : public EngineSystem {
public:
    explicit ScenePointerSystem(Engine& engine);
    // Right after the interface's event system.
    int Order() const override { return -490; }
    void OnPointerEvents() override;

    void Add(ScenePointer& pointer);
    void Remove(ScenePointer& pointer);
    // The scene object under the pointer at this frame's pointer-event step, or null.
    SceneObject* ObjectUnderPointer() const { return _hovered.Get(); }
    // The object that took the current primary press, or null.
    SceneObject* PressedObject() const { return _route.PressedObject(0); }

private:
    SceneObject* Pick() const;

    InputSystem& _input;
    EventSystem& _interface;
    PhysicsWorld& _physics;
    PointerRoute _route;
    std::vector<Handle<ScenePointer>> _pointers;  // in order of enabling
    Handle<SceneObject> _hovered;
};

}  // namespace boltsquad
