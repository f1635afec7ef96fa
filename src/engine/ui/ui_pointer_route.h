#pragma once
// One route of pointer events: given, each frame, the object under the pointer (or none), it
// delivers enter and leave, and the presses, drags, releases and clicks of every button to the
// objects that take them. The interface's event system routes to widgets; the scene pointer
// routes to scene objects under the pointer ray. Both follow the same rules:
//
// Enter and leave go to every object from the pointed object up to its canvas (or its root),
// except the objects that the old and the new one share. Down, up and click go to the first
// object, walking up from the pressed one, with a component that takes the event; drags
// likewise. A drag begins once the pointer has moved DragThreshold pixels from where it went
// down, and ends when the button comes up. The up goes to the object that took the down, wherever
// the pointer is then. A click follows an up on the same object that took the down. With a touch,
// the pointer leaves its object when the touch ends.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"

namespace boltsquad {

class PointerRoute {
public:
    // Which components take events: every component that does not say otherwise (widgets), or
    // only those that derive from PointerEventReceiver (scene objects, whose colliders, meshes and
    // game components must not swallow presses unasked).
    enum class Takers { Unless, OnlyDeclared };

    PointerRoute(InputSystem& input, Takers takers) : _input(&input), _takers(takers) {}

    float DragThreshold = 5;  // pixels

    // This frame's events, with `now` under the pointer.
    void Deliver(SceneObject* now, const PointerEventData& data);
    // Whether a component takes one of `events` on this route now.
    bool Takes(const Component& component, std::uint32_t events) const;
    // The object that took the current press of `button`, or null.
    SceneObject* PressedObject(int button = 0) const;
    // A click on `object` from elsewhere than the pointer (the keyboard's focus): delivered to the
    // first object from it upwards that takes clicks, as a click of the pointer would be.
    void DeliverClick(SceneObject* object, const PointerEventData& data) const;

private:
    struct Press {
        Handle<SceneObject> DownTarget;   // the object that took the down, or none
        Handle<SceneObject> ClickTarget;  // the object that takes a click, or none
        Handle<SceneObject> DragTarget;   // the object that takes drags, or none
        glm::vec2 Position{0};
        bool Active = false;
        bool Dragging = false;
    };
    void DeliverHover(SceneObject* now, const PointerEventData& data);
    void DeliverButton(int button, SceneObject* now, const PointerEventData& base);
    void DeliverTo(SceneObject* object, std::uint32_t event, const PointerEventData& data) const;
    SceneObject* FindReceiver(SceneObject* from, std::uint32_t events) const;

    InputSystem* _input;
    Takers _takers;
    Handle<SceneObject> _entered;  // the object that last got an enter
    Press _presses[InputSystem::ButtonCount];
};

// Whether an object can take pointer events now: active in its hierarchy and not being destroyed.
bool PointerReachable(const SceneObject* object);

}  // namespace boltsquad
