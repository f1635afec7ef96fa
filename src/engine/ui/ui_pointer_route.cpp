/*
 * Turns the pointed object and the input system's button states into calls on components. Deliver
 * settles hover first, then runs each button through its own Press record, which remembers from
 * the down which objects are to get the later events. FindReceiver chooses an object by walking up
 * the parents, and DeliverTo calls its components. Component code may destroy objects at each
 * step, so targets are kept as handles and reachability is tested again before delivery.
 */
#include "engine/ui/ui_pointer_route.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_element.h"

namespace boltsquad {

namespace {
// Entry i serves the event whose value is 1 << i, so this order must match the order of the event
// bits.
void (Component::*const kHandlers[])(const PointerEventData&) = {
    &Component::OnPointerDown,  &Component::OnPointerUp,    &Component::OnPointerClick,
    &Component::OnPointerEnter, &Component::OnPointerLeave, &Component::OnBeginDrag,
    &Component::OnDrag,         &Component::OnEndDrag,
};

// The event must be exactly one bit with an entry in kHandlers, not a combination; a value of 4
// gives index 2, the OnPointerClick entry.
int HandlerIndex(std::uint32_t event) {
    int i = 0;
    while ((1u << i) != event) ++i;
    return i;
}

// The objects from `object` up to its canvas, or to its root outside canvases.
std::vector<SceneObject*> PathUp(SceneObject* object) {
    std::vector<SceneObject*> path;
    for (SceneObject* o = object; o; o = o->Parent()) {
        path.push_back(o);
        // The canvas itself is on the path, as it is pushed before the walk stops.
        if (o->GetComponent<Canvas>()) break;
    }
    return path;
}
}  // namespace

// Null counts as unreachable, so callers can pass the result of a handle directly.
bool PointerReachable(const SceneObject* o) { return o && o->ActiveInHierarchy() && !o->IsDestroyPending(); }

bool PointerRoute::Takes(const Component& c, std::uint32_t events) const {
    if (_takers == Takers::OnlyDeclared && !dynamic_cast<const PointerEventReceiver*>(&c)) return false;
    return (ReceivedPointerEvents(c) & events) != 0 && c.IsActiveAndEnabled() && !c.IsDestroyPending();
}

// Calls the event's step on every component of `object` that takes it. Steps may add or destroy
// components, so the list is copied first.
void PointerRoute::DeliverTo(SceneObject* object, std::uint32_t event, const PointerEventData& data) const {
    if (!PointerReachable(object)) return;
    std::vector<Handle<Component>> receivers;
    for (auto& c : object->Components())
        if (Takes(*c, event)) receivers.emplace_back(c.get());
    auto handler = kHandlers[HandlerIndex(event)];
    // Takes is asked again because an earlier receiver's step may have disabled or destroyed this
    // component.
    for (auto& h : receivers)
        if (Component* c = h.Get(); c && Takes(*c, event)) (c->*handler)(data);
}

SceneObject* PointerRoute::FindReceiver(SceneObject* from, std::uint32_t events) const {
    for (SceneObject* o = from; o; o = o->Parent()) {
        // The object's own components are asked before the canvas test, so a canvas can be the
        // receiver but nothing above it can.
        for (auto& c : o->Components())
            if (Takes(*c, events)) return o;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

SceneObject* PointerRoute::PressedObject(int button) const {
    if (button < 0 || button >= InputSystem::ButtonCount) return nullptr;
    return _presses[button].Active ? _presses[button].DownTarget.Get() : nullptr;
}

void PointerRoute::DeliverHover(SceneObject* now, const PointerEventData& data) {
    SceneObject* before = _entered.Get();
    // While the pointer stays on one object nothing is sent, so enter is not repeated each frame.
    if (before == now) return;
    std::vector<SceneObject*> oldPath = before ? PathUp(before) : std::vector<SceneObject*>{};
    std::vector<SceneObject*> newPath = now ? PathUp(now) : std::vector<SceneObject*>{};
    auto contains = [](const std::vector<SceneObject*>& path, SceneObject* o) {
        return std::find(path.begin(), path.end(), o) != path.end();
    };
    // Handles, because leave steps may destroy objects on the new path.
    std::vector<Handle<SceneObject>> entering;
    // Moving between two sibling buttons of a window sends leave to the first and enter to the
    // second; the window is on both paths and gets neither.
    for (SceneObject* o : newPath)
        if (!contains(oldPath, o)) entering.emplace_back(o);
    std::vector<Handle<SceneObject>> leaving;
    for (SceneObject* o : oldPath)
        if (!contains(newPath, o)) leaving.emplace_back(o);
    // Stored before the steps run, so a delivery started from within one of them compares against
    // the new object.
    _entered = now;
    for (auto& h : leaving) DeliverTo(h.Get(), PointerLeaveEvent, data);
    for (auto& h : entering) DeliverTo(h.Get(), PointerEnterEvent, data);
}

void PointerRoute::DeliverButton(int button, SceneObject* now, const PointerEventData& base) {
    Press& p = _presses[button];
    if (!PointerReachable(now)) now = nullptr;  // an earlier button's step may have destroyed it
    PointerEventData data = base;
    data.Button = button;

    if (_input->GetButtonDown(button)) {
        // A new down discards whatever was left of the previous press of this button.
        p = Press{};
        p.Active = true;
        p.Position = data.Position;
        if (now) {
            p.DownTarget = FindReceiver(now, PointerDownEvent);
            // The three targets are looked up separately: a child may take the down while its
            // parent takes the click or the drag.
            p.ClickTarget = FindReceiver(now, PointerClickEvent);
            p.DragTarget = FindReceiver(now, BeginDragEvent | DragEvent | EndDragEvent);
        }
        data.PressPosition = p.Position;
        if (p.DownTarget) DeliverTo(p.DownTarget.Get(), PointerDownEvent, data);
    }
    if (!p.Active) return;
    data.PressPosition = p.Position;

    // The frame of the release still counts as held, so movement arriving together with the up can
    // begin or continue a drag before it is ended below.
    bool held = _input->GetButton(button) || _input->GetButtonUp(button);
    if (held && p.DragTarget) {
        // Distance is measured from the press point, not from the last frame: with a threshold of
        // 5, a move of (3, 4) is exactly 5 long and begins the drag.
        if (!p.Dragging && glm::length(data.Position - p.Position) >= DragThreshold) {
            p.Dragging = true;
            data.Dragging = true;
            DeliverTo(p.DragTarget.Get(), BeginDragEvent, data);
        }
        if (p.Dragging && data.Delta != glm::vec2(0)) {
            data.Dragging = true;
            DeliverTo(p.DragTarget.Get(), DragEvent, data);
        }
    }

    if (_input->GetButtonUp(button)) {
        // The press is copied and cleared before delivery, so PressedObject already answers null
        // during the up, end-drag and click steps.
        Press done = p;
        p = Press{};
        data.Dragging = done.Dragging;
        if (done.DownTarget) DeliverTo(done.DownTarget.Get(), PointerUpEvent, data);
        if (done.Dragging && done.DragTarget) DeliverTo(done.DragTarget.Get(), EndDragEvent, data);
        data.Dragging = false;
        // The receivers are compared, not the pointed objects, so pressing a button's label and
        // releasing on its icon still clicks the button. A finished drag does not prevent the
        // click.
        if (done.ClickTarget && now && FindReceiver(now, PointerClickEvent) == done.ClickTarget.Get())
            DeliverTo(done.ClickTarget.Get(), PointerClickEvent, data);
    }
}

// No Press record is read or changed, so a pointer press under way is unaffected.
void PointerRoute::DeliverClick(SceneObject* object, const PointerEventData& data) const {
    if (!PointerReachable(object)) return;
    if (SceneObject* target = FindReceiver(object, PointerClickEvent))
        DeliverTo(target, PointerClickEvent, data);
}

void PointerRoute::Deliver(SceneObject* now, const PointerEventData& data) {
    if (!PointerReachable(now)) now = nullptr;
    DeliverHover(now, data);
    for (int b = 0; b < InputSystem::ButtonCount; ++b) DeliverButton(b, now, data);
    // Runs after the buttons, so the lifted touch delivers its up and click before the leave.
    if (_input->PointerIsTouch() && !_input->GetButton(0)) DeliverHover(nullptr, data);
}

}  // namespace boltsquad
