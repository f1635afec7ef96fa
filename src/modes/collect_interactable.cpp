/*
 * Tracks which carriers are inside a zone and tells the derived class when to start and stop. Both
 * trigger events change the list before calling the hook, so a hook that asks for the carriers
 * sees the new state.
 */
#include "modes/collect_interactable.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace boltsquad {

ICarrier* Interactable::CarrierOf(Collider& other) {
    ICarrier* carrier = other.Object().GetComponentInParent<ICarrier>();
    // Only components can be carriers: a handle must be able to tell when one is gone.
    return carrier && dynamic_cast<Component*>(carrier) ? carrier : nullptr;
}

void Interactable::PruneGone() {
    std::erase_if(_carriers, [](const Listed& listed) {
        const Component* owner = listed.Owner.Get();
        return !owner || owner->IsDestroyPending();
    });
}

std::vector<ICarrier*> Interactable::Carriers() {
    PruneGone();
    std::vector<ICarrier*> carriers;
    carriers.reserve(_carriers.size());
    // The result is a copy, so a caller may walk it while the list changes. Its raw pointers are
    // for immediate use, not for keeping.
    for (const Listed& listed : _carriers) carriers.push_back(listed.Carrier);
    return carriers;
}

void Interactable::OnTriggerBegin(Collider& other) {
    ICarrier* carrier = CarrierOf(other);
    if (!carrier) return;
    PruneGone();
    _carriers.push_back({Handle<Component>(dynamic_cast<Component*>(carrier)), carrier});
    StartInteract(*carrier);
}

void Interactable::OnTriggerEnd(Collider& other) {
    ICarrier* carrier = CarrierOf(other);
    PruneGone();
    if (!carrier) return;
    auto it = std::find_if(_carriers.begin(), _carriers.end(),
                           [carrier](const Listed& listed) { return listed.Carrier == carrier; });
    if (it == _carriers.end()) return;
    // With A and B listed, A leaving stops nothing; B leaving then empties the list and stops the
    // interaction.
    _carriers.erase(it);
    if (_carriers.empty()) StopInteract(*carrier);
}

}  // namespace boltsquad
