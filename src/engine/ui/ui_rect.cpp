/*
 * Computes where an interface element lies on its canvas. ComputeFrame does the work, climbing
 * recursively to the canvas or the topmost rectangle and combining anchors, pivot and scale on the
 * way back down; the size, screen and corner queries read its result. Setters just store fields,
 * so a change shows in the next fresh computation, while a numbered pass keeps the frames it has
 * already computed.
 */
#include "engine/ui/ui_rect.h"

#include <cmath>

#include "engine/ui/ui_canvas.h"

namespace boltsquad {

namespace {
// A divisor that is practically zero gives 0 on that axis instead of infinity, so an element
// scaled to nothing keeps finite coordinates.
glm::vec2 SafeDivide(glm::vec2 a, glm::vec2 b) {
    return {std::abs(b.x) > 1e-12f ? a.x / b.x : 0.0f, std::abs(b.y) > 1e-12f ? a.y / b.y : 0.0f};
}
}  // namespace

const UiRect::Frame& UiRect::ComputeFrame(std::uint64_t pass) const {
    // Siblings in one sweep reuse their parent's frame through this test, so a pass number must
    // not be reused after the layout changes.
    if (pass != 0 && _framePass == pass) return _frame;
    Frame f;
    const SceneObject& object = Object();
    SceneObject* parent = object.Parent();
    UiRect* parentRect = nullptr;
    if (parent) {
        // A live cached rectangle still on the current parent is the parent's rectangle.
        parentRect = _parentRect.Get();
        // The object comparison catches reparenting: the old parent's rectangle may still be alive
        // but no longer applies.
        if (!parentRect || &parentRect->Object() != parent) {
            parentRect = parent->GetComponent<UiRect>();
            _parentRect = parentRect;
        }
    }
    Canvas* own = static_cast<Canvas*>(_canvas.Get());
    if (!own && !parentRect) own = object.GetComponent<Canvas>();

    if (own) {
        f.Root = own;
        f.Local = {glm::vec2(0), own->CanvasSize()};
        f.Origin = glm::vec2(0);
        f.Scale = glm::vec2(own->ScaleFactor());
    } else {
        // Without a parent rectangle the element hangs off an empty rectangle at the origin.
        Frame empty;
        const Frame& pf = parentRect ? parentRect->ComputeFrame(pass) : empty;
        glm::vec2 span = pf.Local.Size();
        glm::vec2 anchorMin = pf.Local.Min + _anchorMin * span;
        glm::vec2 anchorMax = pf.Local.Min + _anchorMax * span;
        // Under a parent 200 wide, anchors 0 to 1 and a SizeDelta of -20 give a width of 180; with
        // a pivot of 0.5, Local then runs from -90 to 90.
        glm::vec2 size = anchorMax - anchorMin + _sizeDelta;
        glm::vec2 pivotPoint = anchorMin + (anchorMax - anchorMin) * _pivot + _anchoredPosition;
        f.Local = {-_pivot * size, (glm::vec2(1) - _pivot) * size};
        f.Origin = pf.Origin + pf.Scale * pivotPoint;
        // The element's own scale enters after Origin is fixed, so it grows or shrinks about its
        // pivot without moving it.
        f.Scale = pf.Scale * glm::vec2(object.LocalScale());
        f.Root = pf.Root;
    }
    _frame = f;
    _framePass = pass;
    return _frame;
}

void UiRect::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    _anchorMin = _anchorMax = anchor;
    _anchoredPosition = position;
    _sizeDelta = size;
    _pivot = pivot;
}

void UiRect::Stretch() {
    _anchorMin = glm::vec2(0);
    _anchorMax = glm::vec2(1);
    _anchoredPosition = glm::vec2(0);
    _sizeDelta = glm::vec2(0);
}

glm::vec2 UiRect::Size() const { return ComputeFrame(0).Local.Size(); }

// Size is the anchor box plus SizeDelta, so adding the difference reaches the target whatever the
// anchors are.
void UiRect::SetSize(glm::vec2 size) { _sizeDelta += size - Size(); }

Rect2D UiRect::ScreenRect() const { return ComputeFrame(0).OnCanvas(); }

glm::vec2 UiRect::ScreenPosition() const { return ComputeFrame(0).Origin; }

void UiRect::SetScreenPosition(glm::vec2 point) {
    const Frame& f = ComputeFrame(0);
    if (f.Root && f.Root->Object().GetComponent<UiRect>() == this) return;  // a canvas covers its screen
    // AnchoredPosition is in the parent's units, so the element's own scale is divided out. With a
    // total scale of 1 and a local scale of 0.5, the parent's is 2, and a 10 pixel move adds 5.
    glm::vec2 parentScale = SafeDivide(f.Scale, glm::vec2(Object().LocalScale()));
    _anchoredPosition += SafeDivide(point - f.Origin, parentScale);
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
    const Frame& f = ComputeFrame(0);
    Rect2D r = f.OnCanvas();
    std::array<glm::vec2, 4> corners{r.Min, glm::vec2(r.Min.x, r.Max.y), r.Max, glm::vec2(r.Max.x, r.Min.y)};
    std::array<glm::vec3, 4> out;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = f.Root ? f.Root->CanvasToWorld(corners[i]) : glm::vec3(corners[i], 0);
    return out;
}

Canvas* UiRect::RootCanvas() const { return ComputeFrame(0).Root; }

}  // namespace boltsquad
