/*
 * Turns a press on a panel entry into a request to the placement controller, and passes scroll
 * requests made to the entry on to the panel it finds through the engine.
 */
#include "modes/shop_scroll_panel_item.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "modes/shop_scroll_panel.h"

namespace boltsquad {

ScrollPanelItem* ScrollPanelItem::LastSelectedItem(const Component& any) {
    ScrollPanel* panel = ScrollPanel::Instance(any);
    return panel ? panel->LastSelectedItem() : nullptr;
}

void ScrollPanelItem::OnPointerDown(const PointerEventData& /*data*/) {
    if (!_canDrag) return;
    PlaceableObject* placeable = _placeable.Get();
    PlaceablesSystem* controller = InstanceOf<PlaceablesSystem>(EngineOf(*this));
    if (!placeable || !controller) {
        Log::Warning("ScrollPanelItem " + Object().Name() + ": no furniture or no placement controller");
        return;
    }
    // The entry hands itself over as the panel side of the placement. When the controller refuses,
    // the press ends here and the entry remembered before stays the last selected one.
    if (!controller->SetPlaceableObject(*placeable, this)) return;
    if (ScrollPanel* panel = ScrollPanel::Instance(*this)) panel->SetLastSelectedItem(*this);
}

void ScrollPanelItem::EnableScroll() {
    if (ScrollPanel* panel = ScrollPanel::Instance(*this)) panel->EnableScroll();
}

void ScrollPanelItem::DeselectItem() {
    if (PlaceablesSystem* controller = InstanceOf<PlaceablesSystem>(EngineOf(*this)))
        controller->DestroySelectedObject();
}

}  // namespace boltsquad
