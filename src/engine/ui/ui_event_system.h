#pragma once
// The interface's event system: finds the widget under the pointer and delivers pointer
// events to it.
//
// The widget under the pointer is the top one among the active, enabled widgets that take the
// pointer (Graphic with RaycastTarget, Button) on active, enabled screen canvases whose
// rectangle contains the pointer: the canvas with the highest SortOrder first, then the widget
// drawn last (later siblings above earlier ones, children above their parents). Content of a
// scroll view outside its viewport is not hit.
//
// The hit test runs at frame begin (after input is written), so that frame code can ask
// IsPointerOverWidget(); a primary press that lands on a widget is claimed for the interface
// there (see Input::PrimaryDownInScene). Events are delivered in the pointer-event step, after
// routines and tweens, in this order within a frame:
//   leave (old widget), enter (new widget), down, begin drag, drag, up, end drag, click.
// Which object takes which event follows PointerRoute (ui_pointer_route.h); widgets' components
// take every event unless they say otherwise (see PointerEventReceiver).
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_pointer_route.h"

namespace boltsquad {

class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine);
    // After input and the layout, before everything else at frame begin.
    int Order() const override { return -500; }
    void OnFrameBegin() override;
    void OnPointerEvents() override;

    float DragThreshold = 5;  // pixels
    // Off: no hit test, no events, and presses all go to the scene.
    bool Enabled = true;

    // The pointer was over a widget that takes the pointer at this frame's hit test.
    bool IsPointerOverWidget() const { return static_cast<bool>(_hovered); }
    // That widget's object, or null.
    SceneObject* WidgetUnderPointer() const { return _hovered.Get(); }
    // The top widget's object at a screen point now, or null.
    SceneObject* HitTest(glm::vec2 screen) const;

    void Register(PointerTarget& target);
    void Unregister(PointerTarget& target);
    int RegisteredCount() const { return static_cast<int>(_targets.size()); }
    // The enabled widgets that may take the pointer, in no particular order.
    const std::vector<PointerTarget*>& Targets() const { return _targets; }
    // A click on `widget` from elsewhere than the pointer, at its middle with the primary button,
    // delivered as the pointer's clicks are (the focus's press).
    void Click(SceneObject& widget);

private:
    // Numbers this engine's hit-test sweeps (UiRect::ComputeFrame's passes).
    mutable std::uint64_t _passes = 0;
    InputSystem* _input;
    PointerRoute _route;
    std::vector<PointerTarget*> _targets;  // enabled targets; each removes itself when disabled
    Handle<SceneObject> _hovered;          // at this frame's hit test
};

}  // namespace boltsquad
