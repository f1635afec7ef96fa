/*
 * Puts goods on the player's back and takes them out again, keeping two records in step: the
 * grid's places, which hold the objects, and _carried, which lists the items in order of pick-up.
 * Touching an item leads to SetMovableObject, and both ways of taking one out end in TakeOut.
 * _carried is pruned of destroyed items before its entries are used.
 */
#include "modes/collect_carrier.h"

#include <algorithm>

#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "modes/collect_grid_container.h"

namespace boltsquad {

void SetCollidersEnabled(SceneObject& object, bool enabled) {
    for (Collider* collider : object.GetComponentsInChildren<Collider>(true)) collider->SetEnabled(enabled);
}

void PlayerCarrier::PruneGone() {
    std::erase_if(_carried, [](const Handle<MovableObject>& item) {
        // An item counts as gone as soon as destruction is pending on it or on its object, even
        // while its handle still resolves.
        return !item || item->IsDestroyPending() || item->Object().IsDestroyPending();
    });
}

std::vector<MovableObject*> PlayerCarrier::Carried() {
    PruneGone();
    std::vector<MovableObject*> carried;
    for (const Handle<MovableObject>& item : _carried) carried.push_back(item.Get());
    return carried;
}

int PlayerCarrier::Capacity() const {
    const GridContainer* back = _back.Get();
    return back ? static_cast<int>(back->Places().size()) : 0;
}

bool PlayerCarrier::CheckCarrierCapacity() const {
    const GridContainer* back = _back.Get();
    return back && back->EmptyPlaceCount() > 0;
}

bool PlayerCarrier::SetMovableObject(MovableObject& obj) {
    GridContainer* back = _back.Get();
    PlaceInContainer* place = back ? back->FirstEmptyPlace() : nullptr;
    // Refusals come before any change, so a false result leaves the item, the grid and the list as
    // they were.
    if (!place || obj.IsAttached()) return false;
    PruneGone();
    SetCollidersEnabled(obj.Object(), false);
    place->SetObject(&obj.Object());
    obj.SetIsAttached(true);
    obj.Attach();
    _carried.emplace_back(&obj);
    Audio::PlayEffect(EngineOf(*this), Sounds::PickUp);
    return true;
}

// Needs a pruned list and an index within it, since the item is used without a null check.
MovableObject* PlayerCarrier::TakeOut(std::size_t index) {
    MovableObject* item = _carried[index].Get();
    _carried.erase(_carried.begin() + static_cast<std::ptrdiff_t>(index));
    // The place is found by the object it holds, not by index: after the middle one of three items
    // is taken, the top item has index 1 but still sits in its old slot.
    if (GridContainer* back = _back.Get())
        for (PlaceInContainer& place : back->Places())
            if (place.HeldObject() == &item->Object()) place.GetObject();
    item->SetIsAttached(false);
    item->Disattach();
    return item;
}

MovableObject* PlayerCarrier::GetMovableObject() {
    PruneGone();
    return _carried.empty() ? nullptr : TakeOut(_carried.size() - 1);
}

MovableObject* PlayerCarrier::GetMovableObject(MovableID movableID) {
    PruneGone();
    // Counts down from the top, so the latest item of the kind is taken; the test before the
    // decrement also copes with an empty list.
    for (std::size_t i = _carried.size(); i-- > 0;)
        if (_carried[i]->MovableID() == movableID) return TakeOut(i);
    return nullptr;
}

void PlayerCarrier::OnTriggerBegin(Collider& other) {
    MovableObject* item = other.Object().GetComponent<MovableObject>();
    if (item && !item->IsAttached() && CheckCarrierCapacity()) SetMovableObject(*item);
}

}  // namespace boltsquad
