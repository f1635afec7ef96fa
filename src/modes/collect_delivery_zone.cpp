#include "modes/collect_delivery_zone.h"

#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/tween.h"
#include "modes/collect_grid_container.h"
#include "progress/events_name.h"

namespace boltsquad {

namespace {
// The item hops from where it stood on the carrier's back into its place, in unscaled time: the
// last delivery pauses the game, and its item must still land.
void HopIn(const Component& zone, SceneObject& item, glm::vec3 from) {
    const glm::vec3 to = item.Position();
    item.SetPosition(from);
    JumpTo(item, to, 0.8f, 1, 0.25f)->SetUnscaled();
    Audio::PlayEffect(EngineOf(zone), Sounds::CoinPaid);
}

// The pile grows over the platform before it grows upwards: the lowest free slot, the first of
// them in the grid's order.
PlaceInContainer* LowestFreePlace(GridContainer& container) {
    PlaceInContainer* lowest = nullptr;
    for (PlaceInContainer& place : container.Places())
        if (place.EmptyPlace() && (!lowest || place.Position().y < lowest->Position().y)) lowest = &place;
    return lowest;
}

}  // namespace

void DeliveryZone::StartInteract(ICarrier& /*carrier*/) {
    if (_canInteract) return;
    _canInteract = true;
    // The first item moves at once, the next ones every _interval.
    _sinceLast = _interval;
}

void DeliveryZone::StopInteract(ICarrier& /*carrier*/) { _canInteract = false; }

void DeliveryZone::OnFrame() {
    if (!_canInteract) return;
    if (Carriers().empty()) {
        _canInteract = false;
        return;
    }
    _sinceLast += EngineOf(*this).Time().DeltaTime;
    if (_sinceLast < _interval) return;
    _sinceLast = 0;
    Interact();
}

void DeliveryZone::Interact() {
    GridContainer* container = _container.Get();
    PlaceInContainer* place = container ? LowestFreePlace(*container) : nullptr;
    if (!place) return;
    for (ICarrier* carrier : Carriers()) {
        MovableObject* item = carrier->GetMovableObject();
        if (!item) continue;
        const glm::vec3 from = item->Object().Position();
        place->SetObject(&item->Object());
        HopIn(*this, item->Object(), from);
        EngineOf(*this).Events().Broadcast(EventKey(EventsName::addScore));
        return;
    }
}

int DeliveryZone::Delivered() const {
    const GridContainer* container = _container.Get();
    if (!container) return 0;
    return static_cast<int>(container->Places().size()) - container->EmptyPlaceCount();
}

}  // namespace boltsquad
