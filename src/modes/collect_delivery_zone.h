#pragma once
// The delivery zone: while carriers stand in it, their goods move one by one, every
// _interval seconds, into the zone's own grid (its lowest free slot, so the pile covers the
// floor before it grows), each delivery broadcasting "addScore". Goods that find the grid full
// stay with their carrier.
#include "engine/core/handle.h"
#include "modes/collect_grid_container.h"
#include "modes/collect_interactable.h"

namespace boltsquad {

class DeliveryZone : public ComponentOf<DeliveryZone, Interactable> {
public:
    Handle<GridContainer> _container;
    float _interval = 0.15f;

    void StartInteract(ICarrier& carrier) override;
    void StopInteract(ICarrier& carrier) override;
    // Moves one item from the first listed carrier that has one into the grid.
    void Interact() override;
    void OnFrame() override;

    // Goods delivered so far (the grid's held objects that are still there).
    int Delivered() const;
    bool Interacting() const { return _canInteract; }

private:
    float _sinceLast = 0;
};

}  // namespace boltsquad
