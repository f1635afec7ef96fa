#pragma once
// The shop's horizontally scrolling panel of furniture. Its scrolling is on while the pointer is
// over it and off while the pointer is elsewhere, so that pulling an entry out of the panel does
// not scroll it; the placement controller switches it on again once a copy from the panel has
// been dropped. One per scene. It also remembers the entry pressed last, for as long as that
// entry exists (a scene load forgets it).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_scroll_rect.h"

namespace boltsquad {

class ScrollPanelItem;

class ScrollPanel : public ComponentOf<ScrollPanel>, public PointerEventReceiver {
public:
    // The panel of the component's engine, or null.
    static ScrollPanel* Instance(const Component& any);

    std::uint32_t ReceivedPointerEvents() const override { return PointerEnterEvent | PointerLeaveEvent; }

    // The steps, in slot order.
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerLeave(const PointerEventData& data) override;
    // Horizontal scrolling of the scroll view on this object, on or off. Before the first frame
    // the view is looked up at once; without one nothing happens.
    virtual void EnableScroll();
    virtual void DisableScroll();

    bool ScrollOn() const;
    ScrollRect* View() const { return _scrollRect.Get(); }
    ScrollPanelItem* LastSelectedItem() const;
    void SetLastSelectedItem(ScrollPanelItem& item);

private:
    ScrollRect* FindView();

    Handle<ScrollRect> _scrollRect;
    Handle<Component> _lastSelectedItem;  // a ScrollPanelItem
};

}  // namespace boltsquad
