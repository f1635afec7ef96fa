#pragma once
// The placement of an interface element inside its parent's rectangle.
//
// Units are canvas units: screen pixels divided by the canvas's scale factor on a screen
// canvas, the canvas's own units on a world canvas. With the parent's rectangle P:
//   the anchor box runs from P.Min + AnchorMin × P.Size to P.Min + AnchorMax × P.Size;
//   the size is the anchor box's size plus SizeDelta (so with AnchorMin == AnchorMax the size is
//   SizeDelta);
//   the pivot point sits at the anchor box's point at fractions Pivot, moved by AnchoredPosition;
//   the rectangle is placed so that its own point at fractions Pivot is the pivot point.
// The object's local scale (x, y) then scales the element and its children about the pivot.
// Object rotation and position are not used by interface elements. The rectangle of the
// object carrying the Canvas is the canvas itself. An element with no UiRect between it and
// its canvas belongs to no canvas and is neither drawn nor hit.
#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/ui_element.h"

namespace boltsquad {

class Canvas;

class UiRect : public ComponentOf<UiRect, UiElement> {
public:
    UiRect() = default;

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 v) { _anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { _anchorMax = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(glm::vec2 v) { _pivot = v; }
    void SetAnchoredPosition(glm::vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(glm::vec2 v) { _sizeDelta = v; }
    // Point anchors at `anchor` with the given size: the common fixed-size placement.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
    // Fills the parent, inset by nothing.
    void Stretch();

    // The element's size in its parent's canvas units (before scales).
    glm::vec2 Size() const;
    // Sets SizeDelta so that the size becomes `size` under the current anchors and parent.
    void SetSize(glm::vec2 size);

    // The rectangle on the canvas after every scale: in pixels from the bottom left of the screen
    // for a screen canvas, in canvas units from the canvas's bottom left for a world canvas.
    Rect2D ScreenRect() const;
    // The pivot point on the canvas, in the same units as ScreenRect.
    glm::vec2 ScreenPosition() const;
    // Moves AnchoredPosition so that the pivot lands on `point` (units of ScreenRect).
    void SetScreenPosition(glm::vec2 point);
    // The corners in world space for a world canvas (bottom left, top left, top right, bottom
    // right); for a screen canvas the corners in pixels with z = 0.
    std::array<glm::vec3, 4> WorldCorners() const;

    // The canvas this element is drawn on, or null.
    Canvas* RootCanvas() const;

    // The placement after every scale, as canvas point = Origin + Scale × local, where local is
    // relative to the pivot in this element's own units. Computations in one pass share results.
    struct Frame {
        Rect2D Local;         // this element's rectangle relative to its pivot, own units
        glm::vec2 Origin{0};  // the pivot point on the canvas
        glm::vec2 Scale{1};   // canvas units per own unit
        Canvas* Root = nullptr;
        Rect2D OnCanvas() const { return {Origin + Scale * Local.Min, Origin + Scale * Local.Max}; }
    };
    // `pass` identifies one sweep over many elements (the event system's hit test); rectangles
    // computed with the same pass number are reused. Pass 0 always computes afresh.
    const Frame& ComputeFrame(std::uint64_t pass) const;

private:
    friend class Canvas;
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0};
    glm::vec2 _sizeDelta{100, 100};

    // Memo of the last computation and of the parent's rectangle, re-checked against the tree.
    mutable Frame _frame;
    mutable std::uint64_t _framePass = 0;
    mutable Handle<UiRect> _parentRect;
    Handle<Component> _canvas;  // the Canvas on this object, set when the canvas is created
};

}  // namespace boltsquad
