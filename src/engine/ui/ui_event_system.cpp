#include "engine/ui/ui_event_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_rect.h"

namespace boltsquad {

namespace {
void (Component::*const kHandlers[])(const PointerEventData&) = {
    &Component::OnPointerDown,  &Component::OnPointerUp,    &Component::OnPointerClick,
    &Component::OnPointerEnter, &Component::OnPointerLeave, &Component::OnBeginDrag,
    &Component::OnDrag,         &Component::OnEndDrag,
};

int HandlerIndex(std::uint32_t event) {
    int i = 0;
    while ((1u << i) != event) ++i;
    return i;
}

bool Takes(const Component& c, std::uint32_t events) {
    return (ReceivedPointerEvents(c) & events) != 0 && c.IsActiveAndEnabled() && !c.IsDestroyPending();
}

bool Reachable(const SceneObject* o) { return o && o->ActiveInHierarchy() && !o->IsDestroyPending(); }

// Calls the event's step on every component of `object` that takes it. Steps may add or destroy
// components, so the list is copied first.
void Deliver(SceneObject* object, std::uint32_t event, const PointerEventData& data) {
    if (!Reachable(object)) return;
    std::vector<Handle<Component>> receivers;
    for (auto& c : object->Components())
        if (Takes(*c, event)) receivers.emplace_back(c.get());
    auto handler = kHandlers[HandlerIndex(event)];
    for (auto& h : receivers)
        if (Component* c = h.Get(); c && Takes(*c, event)) (c->*handler)(data);
}

// The first object from `widget` up to its canvas with a component that takes one of `events`.
SceneObject* FindReceiver(SceneObject* widget, std::uint32_t events) {
    for (SceneObject* o = widget; o; o = o->Parent()) {
        for (auto& c : o->Components())
            if (Takes(*c, events)) return o;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// The objects from `widget` up to its canvas.
std::vector<SceneObject*> PathToCanvas(SceneObject* widget) {
    std::vector<SceneObject*> path;
    for (SceneObject* o = widget; o; o = o->Parent()) {
        path.push_back(o);
        if (o->GetComponent<Canvas>()) break;
    }
    return path;
}

// Whether a scroll view above `widget` hides the point: content outside a viewport is not there
// for the pointer, as it is not drawn.
bool ClippedAway(const SceneObject& widget, glm::vec2 point, std::uint64_t pass) {
    for (const SceneObject* o = widget.Parent(); o; o = o->Parent()) {
        if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && !scroll->IsDestroyPending()) {
            const UiRect* view = scroll->Viewport ? scroll->Viewport.Get() : o->GetComponent<UiRect>();
            if (view && !view->ComputeFrame(pass).OnCanvas().Contains(point)) return true;
        }
        if (o->GetComponent<Canvas>()) break;
    }
    return false;
}

// Sibling indices from the root down to `o`.
std::vector<int> TreePath(const SceneObject* o) {
    std::vector<int> path;
    for (; o; o = o->Parent()) path.push_back(o->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether widget a is drawn after (above) widget b within the same canvas order.
bool DrawnAfter(const SceneObject& a, const SceneObject& b) {
    std::vector<int> pa = TreePath(&a);
    std::vector<int> pb = TreePath(&b);
    // A descendant is drawn after its ancestor: the longer path wins on a common prefix.
    return std::lexicographical_compare(pb.begin(), pb.end(), pa.begin(), pa.end());
}
}  // namespace

EventSystem::EventSystem(Engine& engine) {
    // Everything this system reads is made now, not during a pass over the systems.
    _input = &engine.System<InputSystem>();
    engine.System<CameraSystem>();
    engine.System<UiLayoutSystem>();
}

void EventSystem::Register(PointerTarget& target) {
    if (std::find(_targets.begin(), _targets.end(), &target) == _targets.end()) _targets.push_back(&target);
}

void EventSystem::Unregister(PointerTarget& target) {
    auto it = std::find(_targets.begin(), _targets.end(), &target);
    if (it == _targets.end()) return;
    *it = _targets.back();
    _targets.pop_back();
}

SceneObject* EventSystem::HitTest(glm::vec2 screen) const {
    const std::uint64_t pass = ++_passes;
    PointerTarget* best = nullptr;
    const Canvas* bestCanvas = nullptr;
    for (PointerTarget* t : _targets) {
        if (!t->TakesPointer() || t->IsDestroyPending()) continue;
        UiRect* rect = t->Rect();
        if (!rect) continue;
        const UiRect::Frame& frame = rect->ComputeFrame(pass);
        const Canvas* canvas = frame.Root;
        if (!canvas || !canvas->IsScreenSpace() || !canvas->IsActiveAndEnabled()) continue;
        if (!frame.OnCanvas().Contains(screen)) continue;
        SceneObject& object = t->Object();
        if (object.IsDestroyPending() || ClippedAway(object, screen, pass)) continue;
        bool above = false;
        if (!best) {
            above = true;
        } else if (canvas->SortOrder != bestCanvas->SortOrder) {
            above = canvas->SortOrder > bestCanvas->SortOrder;
        } else if (canvas != bestCanvas) {
            above = canvas->CreationSequence() > bestCanvas->CreationSequence();
        } else if (&object != &best->Object()) {
            above = DrawnAfter(object, best->Object());
        }
        if (above) {
            best = t;
            bestCanvas = canvas;
        }
    }
    return best ? &best->Object() : nullptr;
}

void EventSystem::OnFrameBegin() {
    if (!Enabled) {
        _hovered.Reset();
        return;
    }
    // A touch only points while it is down (and in the frame it is lifted, for the up and click).
    bool pointing = !_input->PointerIsTouch() || _input->GetButton(0) || _input->GetButtonUp(0);
    _hovered = pointing ? HitTest(_input->PointerPosition()) : nullptr;
    if (_hovered && _input->GetButtonDown(0)) _input->ClaimPrimaryPressForInterface();
}

void EventSystem::DeliverHover(SceneObject* now, const PointerEventData& data) {
    SceneObject* before = _entered.Get();
    if (before == now) return;
    std::vector<SceneObject*> oldPath = before ? PathToCanvas(before) : std::vector<SceneObject*>{};
    std::vector<SceneObject*> newPath = now ? PathToCanvas(now) : std::vector<SceneObject*>{};
    auto contains = [](const std::vector<SceneObject*>& path, SceneObject* o) {
        return std::find(path.begin(), path.end(), o) != path.end();
    };
    // Handles, because leave steps may destroy objects on the new path.
    std::vector<Handle<SceneObject>> entering;
    for (SceneObject* o : newPath)
        if (!contains(oldPath, o)) entering.emplace_back(o);
    std::vector<Handle<SceneObject>> leaving;
    for (SceneObject* o : oldPath)
        if (!contains(newPath, o)) leaving.emplace_back(o);
    _entered = now;
    for (auto& h : leaving) Deliver(h.Get(), PointerLeaveEvent, data);
    for (auto& h : entering) Deliver(h.Get(), PointerEnterEvent, data);
}

void EventSystem::DeliverButton(int button, const PointerEventData& base) {
    Press& p = _presses[button];
    SceneObject* now = Reachable(_hovered.Get()) ? _hovered.Get() : nullptr;
    PointerEventData data = base;
    data.Button = button;

    if (_input->GetButtonDown(button)) {
        p = Press{};
        p.Active = true;
        p.Position = data.Position;
        p.Widget = now;
        if (now) {
            p.DownTarget = FindReceiver(now, PointerDownEvent);
            p.ClickTarget = FindReceiver(now, PointerClickEvent);
            p.DragTarget = FindReceiver(now, BeginDragEvent | DragEvent | EndDragEvent);
        }
        data.PressPosition = p.Position;
        if (p.DownTarget) Deliver(p.DownTarget.Get(), PointerDownEvent, data);
    }
    if (!p.Active) return;
    data.PressPosition = p.Position;

    bool held = _input->GetButton(button) || _input->GetButtonUp(button);
    if (held && p.DragTarget) {
        if (!p.Dragging && glm::length(data.Position - p.Position) >= DragThreshold) {
            p.Dragging = true;
            data.Dragging = true;
            Deliver(p.DragTarget.Get(), BeginDragEvent, data);
        }
        if (p.Dragging && data.Delta != glm::vec2(0)) {
            data.Dragging = true;
            Deliver(p.DragTarget.Get(), DragEvent, data);
        }
    }

    if (_input->GetButtonUp(button)) {
        Press done = p;
        p = Press{};
        data.Dragging = done.Dragging;
        if (done.DownTarget) Deliver(done.DownTarget.Get(), PointerUpEvent, data);
        if (done.Dragging && done.DragTarget) Deliver(done.DragTarget.Get(), EndDragEvent, data);
        data.Dragging = false;
        if (done.ClickTarget && now && FindReceiver(now, PointerClickEvent) == done.ClickTarget.Get())
            Deliver(done.ClickTarget.Get(), PointerClickEvent, data);
    }
}

void EventSystem::OnPointerEvents() {
    if (!Enabled) return;
    PointerEventData data;
    data.Position = _input->PointerPosition();
    data.Delta = _input->PointerDelta();
    SceneObject* now = Reachable(_hovered.Get()) ? _hovered.Get() : nullptr;
    DeliverHover(now, data);
    for (int b = 0; b < InputSystem::ButtonCount; ++b) DeliverButton(b, data);
    if (_input->PointerIsTouch() && !_input->GetButton(0)) DeliverHover(nullptr, data);
}

}  // namespace boltsquad
