#pragma once
// A scrolling view: dragging on it moves its Content rectangle within the Viewport (its own
// rectangle unless set), without going past either end. Horizontal and Vertical switch the
// scrolling along each axis on and off; switching the component off stops it altogether.
// The view takes drag events only; presses and clicks pass on to the objects under it.
#include <glm/vec2.hpp>

#include "engine/ui/ui_element.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {

class ScrollRect : public ComponentOf<ScrollRect, UiElement> {
public:
    ScrollRect() = default;

    Handle<UiRect> Content;
    Handle<UiRect> Viewport;  // none: the rectangle of this object
    bool Horizontal = true;
    bool Vertical = false;

    // 0 shows the content's left (bottom) end, 1 its right (top) end; 0 when it fits the viewport.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    bool IsDragging() const { return _dragging; }

    std::uint32_t ReceivedPointerEvents() const override { return BeginDragEvent | DragEvent | EndDragEvent; }
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnDisable() override { _dragging = false; }

private:
    // Moves the content by `delta` canvas units of the viewport where scrolling is on, clamped.
    void ScrollBy(glm::vec2 delta);
    UiRect* ViewportRect() const;

    bool _dragging = false;
};

}  // namespace boltsquad
