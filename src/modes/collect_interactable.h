#pragma once
// The base of the zones that react to carriers walking into them (a delivery zone, a shop's
// counter). A trigger contact with an object that carries an ICarrier (on the collider's
// object or above it) lists the carrier and starts its interaction; the end of the contact
// takes the first listing of that carrier out again, and when none is left the interaction
// stops, with the carrier that left last. A carrier that enters twice is listed twice.
//
// Carriers are held by handles: one destroyed before its contact ended (its component gone
// while its collider stays) reads as gone and is pruned from the list, never called again.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "modes/collect_movable.h"

namespace boltsquad {

class Interactable : public Component {
public:
    void OnTriggerBegin(Collider& other) override;
    void OnTriggerEnd(Collider& other) override;
    virtual void StartInteract(ICarrier& carrier) = 0;
    virtual void StopInteract(ICarrier& carrier) = 0;
    virtual void Interact() = 0;

    // The carriers inside now, in order of arrival (gone ones pruned first).
    std::vector<ICarrier*> Carriers();
    int CarrierCount() { return static_cast<int>(Carriers().size()); }

protected:
    Interactable() { _carriers.reserve(8); }
    Interactable(const Interactable& other) : Component(other), _canInteract(other._canInteract) {
        _carriers.reserve(8);
    }

    // Reserved for derived zones.
    bool _canInteract = false;

private:
    struct Listed {
        Handle<Component> Owner;  // the component that is the carrier
        ICarrier* Carrier;
    };
    static ICarrier* CarrierOf(Collider& other);
    void PruneGone();

    std::vector<Listed> _carriers;
};

}  // namespace boltsquad
