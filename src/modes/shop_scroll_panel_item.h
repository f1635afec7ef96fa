#pragma once
// One entry of the shop's panel: a press on it makes a copy of its furniture and starts dragging
// that copy in the scene (the placement controller's shop path), unless the entry may not make
// copies now or something is held or being turned. It takes presses and releases only, so a
// horizontal drag that starts on it still scrolls the panel, and the base's own dragging never
// starts for it.
#include "modes/drag_and_drop_item.h"
#include "squad/placeable_object.h"
#include "squad/placeables_system.h"

namespace boltsquad {

class ScrollPanelItem : public ComponentOf<ScrollPanelItem, DragAndDropItem>, public IPlaceablePanel {
public:
    ScrollPanelItem() = default;
    explicit ScrollPanelItem(PlaceableObject& placeable) : _placeable(&placeable) {}

    // The entry pressed last in the component's scene, or null (none yet, or gone with a load).
    static ScrollPanelItem* LastSelectedItem(const Component& any);

    bool _canDrag = true;
    PlaceableObject* Placeable() const { return _placeable.Get(); }

    void OnFirstFrame() override {}
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& /*data*/) override {}
    using DragAndDropItem::OnDrag;
    void OnDrag() override {}
    // The panel scrolls again once the copy has been dropped.
    void EnableScroll() override;

protected:
    // For derived entries: destroys what the controller holds.
    void DeselectItem();

private:
    Handle<PlaceableObject> _placeable;
};

}  // namespace boltsquad
