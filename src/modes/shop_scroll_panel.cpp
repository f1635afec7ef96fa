/*
 * Switches the horizontal scrolling of the scroll view on the same object as the pointer enters
 * and leaves, looking the view up on demand so that a switch may come before the first frame.
 */
#include "modes/shop_scroll_panel.h"

#include "engine/core/engine.h"
#include "modes/shop_scroll_panel_item.h"

namespace boltsquad {

ScrollPanel* ScrollPanel::Instance(const Component& any) { return InstanceOf<ScrollPanel>(EngineOf(any)); }

void ScrollPanel::OnCreate() { RegisterSingleInstance(*this); }

void ScrollPanel::OnFirstFrame() { _scrollRect = GetComponent<ScrollRect>(); }

ScrollRect* ScrollPanel::FindView() {
    if (!_scrollRect) _scrollRect = GetComponent<ScrollRect>();
    return _scrollRect.Get();
}

void ScrollPanel::OnPointerEnter(const PointerEventData& /*data*/) { EnableScroll(); }

void ScrollPanel::OnPointerLeave(const PointerEventData& /*data*/) { DisableScroll(); }

void ScrollPanel::EnableScroll() {
    if (ScrollRect* view = FindView()) view->Horizontal = true;
}

void ScrollPanel::DisableScroll() {
    if (ScrollRect* view = FindView()) view->Horizontal = false;
}

// Reads the stored handle without a lookup, so the answer is false until OnFirstFrame or one of
// the switches has found the view.
bool ScrollPanel::ScrollOn() const { return _scrollRect && _scrollRect->Horizontal; }

ScrollPanelItem* ScrollPanel::LastSelectedItem() const {
    return dynamic_cast<ScrollPanelItem*>(_lastSelectedItem.Get());
}

void ScrollPanel::SetLastSelectedItem(ScrollPanelItem& item) {
    _lastSelectedItem = static_cast<Component*>(&item);
}

}  // namespace boltsquad
