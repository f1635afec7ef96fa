#include "engine/ui/ui_event_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_rect.h"

namespace boltsquad {

namespace {
// Whether a scroll view above `widget` hides the point: content outside a viewport is not there
// for the pointer, as it is not drawn.
bool ClippedAway(const SceneObject& widget, glm::vec2 point, std::uint64_t pass) {
    // Starts at the parent, so a scroll view's own object is not clipped by its own viewport.
    // Nested views are all checked, and one that excludes the point is enough.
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
    // Compares the paths index by index: {0, 2} is above {0, 1, 5} because 2 beats 1, and {0, 1,
    // 5} is above its ancestor {0, 1}.
    std::vector<int> pa = TreePath(&a);
    std::vector<int> pb = TreePath(&b);
    // A descendant is drawn after its ancestor: the longer path wins on a common prefix.
    return std::lexicographical_compare(pb.begin(), pb.end(), pa.begin(), pa.end());
}
}  // namespace

EventSystem::EventSystem(Engine& engine)
    : _input(&engine.System<InputSystem>()), _route(*_input, PointerRoute::Takers::Unless) {
    // Everything this system reads is made now, not during a pass over the systems.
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
    // Filling the gap with the last target changes the order of the list, which is harmless
    // because HitTest ranks widgets by canvas and tree position.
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
        // Clearing the widget makes IsPointerOverWidget answer false while the system is off.
        _hovered.Reset();
        return;
    }
    // A touch only points while it is down (and in the frame it is lifted, for the up and click).
    bool pointing = !_input->PointerIsTouch() || _input->GetButton(0) || _input->GetButtonUp(0);
    _hovered = pointing ? HitTest(_input->PointerPosition()) : nullptr;
    if (_hovered && _input->GetButtonDown(0)) _input->ClaimPrimaryPressForInterface();
}

void EventSystem::Click(SceneObject& widget) {
    PointerEventData data;
    if (const UiRect* rect = widget.GetComponent<UiRect>()) data.Position = rect->ScreenRect().Center();
    data.PressPosition = data.Position;
    _route.DeliverClick(&widget, data);
}

void EventSystem::OnPointerEvents() {
    if (!Enabled) return;
    PointerEventData data;
    data.Position = _input->PointerPosition();
    data.Delta = _input->PointerDelta();
    _route.DragThreshold = DragThreshold;
    _route.Deliver(_hovered.Get(), data);
}

}  // namespace boltsquad
