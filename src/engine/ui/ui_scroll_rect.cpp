/*
 * Moves a content rectangle behind a viewport, by dragging or by a position from 0 to 1. Both ways
 * measure the two rectangles on the canvas, limit the move with ClampShift and write it back
 * through SetScreenPosition. Begin and end of a drag only set the flag that OnDrag checks before
 * it calls ScrollBy. Without content or a viewport nothing moves and the positions read 0.
 */
#include "engine/ui/ui_scroll_rect.h"

#include <algorithm>
#include <cmath>

namespace boltsquad {

namespace {
// The shift along one axis that keeps the content covering the viewport, as close to `wanted` as
// allowed; content smaller than the viewport sits at the viewport's low end.
float ClampShift(float wanted, float contentMin, float contentMax, float viewMin, float viewMax) {
    // For a viewport 0 to 100 and content -50 to 250, the shift may run from -150 to 50, so a
    // wanted 80 becomes 50.
    float low = viewMax - contentMax;
    float high = viewMin - contentMin;
    // Must come before std::clamp, which is undefined when the low bound is above the high one.
    if (low > high) return high;
    return std::clamp(wanted, low, high);
}

float Normalized(float contentMin, float contentSize, float viewMin, float viewSize) {
    float room = contentSize - viewSize;
    // Content that fits has no room to scroll; this also avoids dividing by zero.
    if (room <= 1e-6f) return 0;
    // Content from -50, 300 wide, behind a viewport from 0, 100 wide, gives 50 / 200 = 0.25.
    return std::clamp((viewMin - contentMin) / room, 0.0f, 1.0f);
}
}  // namespace

UiRect* ScrollRect::ViewportRect() const {
    if (UiRect* v = Viewport.Get()) return v;
    return GetComponent<UiRect>();
}

void ScrollRect::ScrollBy(glm::vec2 delta) {
    UiRect* content = Content.Get();
    UiRect* view = ViewportRect();
    if (!content || !view) return;
    Rect2D c = content->ScreenRect();
    Rect2D v = view->ScreenRect();
    glm::vec2 shift(0);
    // Clamped even for a zero delta, so content left outside its limits, say after a resize, is
    // pulled back by the next drag. An axis that is off keeps a shift of 0.
    if (Horizontal) shift.x = ClampShift(delta.x, c.Min.x, c.Max.x, v.Min.x, v.Max.x);
    if (Vertical) shift.y = ClampShift(delta.y, c.Min.y, c.Max.y, v.Min.y, v.Max.y);
    if (shift != glm::vec2(0)) content->SetScreenPosition(content->ScreenPosition() + shift);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    UiRect* content = Content.Get();
    UiRect* view = ViewportRect();
    if (!content || !view) return 0;
    Rect2D c = content->ScreenRect();
    Rect2D v = view->ScreenRect();
    return Normalized(c.Min.x, c.Width(), v.Min.x, v.Width());
}

float ScrollRect::VerticalNormalizedPosition() const {
    UiRect* content = Content.Get();
    UiRect* view = ViewportRect();
    if (!content || !view) return 0;
    Rect2D c = content->ScreenRect();
    Rect2D v = view->ScreenRect();
    return Normalized(c.Min.y, c.Height(), v.Min.y, v.Height());
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    UiRect* content = Content.Get();
    UiRect* view = ViewportRect();
    // NaN would pass through the clamp below and end up in the content's position.
    if (!content || !view || std::isnan(value)) return;
    Rect2D c = content->ScreenRect();
    Rect2D v = view->ScreenRect();
    // Where the content's low edge should land: value 0.25 with 200 of room puts it 50 below the
    // viewport's. The Horizontal switch is not consulted, so code can scroll an axis closed to
    // dragging.
    float target = v.Min.x - std::clamp(value, 0.0f, 1.0f) * std::max(0.0f, c.Width() - v.Width());
    float shift = ClampShift(target - c.Min.x, c.Min.x, c.Max.x, v.Min.x, v.Max.x);
    content->SetScreenPosition(content->ScreenPosition() + glm::vec2(shift, 0));
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    UiRect* content = Content.Get();
    UiRect* view = ViewportRect();
    if (!content || !view || std::isnan(value)) return;
    Rect2D c = content->ScreenRect();
    Rect2D v = view->ScreenRect();
    float target = v.Min.y - std::clamp(value, 0.0f, 1.0f) * std::max(0.0f, c.Height() - v.Height());
    float shift = ClampShift(target - c.Min.y, c.Min.y, c.Max.y, v.Min.y, v.Max.y);
    content->SetScreenPosition(content->ScreenPosition() + glm::vec2(0, shift));
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    // Only button 0 starts, moves or ends a drag.
    if (data.Button == 0) _dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (_dragging && data.Button == 0) ScrollBy(data.Delta);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
    if (data.Button == 0) _dragging = false;
}

}  // namespace boltsquad
