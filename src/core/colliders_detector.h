#pragma once
// Turns the beginning of each trigger contact on its object into an event, and makes sure the
// object has a trigger volume: on the first frame it takes the collider set on it, else the
// collider on its own object, else adds a box trigger and says so in the log. A collider that was
// set or found is used as it is (a solid one stays solid and hears only contacts with triggers).
//
//   detector.TriggerEnterEvent += Delegate<void(Collider&)>::Bind(this, &Door::Open);
#include "core/next_var.h"
#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/handle.h"
#include "engine/physics/collider.h"

namespace boltsquad {

class CollidersDetector : public ComponentOf<CollidersDetector> {
public:
    CollidersDetector();
    // A copy keeps the collider setting but none of the original's subscribers.
    CollidersDetector(const CollidersDetector& other);

    // Raised with the other collider on each beginning contact. It starts with one handler that
    // does nothing; subscribers run after it, in the order they subscribed.
    HandlerChain<void(Collider&)> TriggerEnterEvent;

    // The trigger volume watched; null until the first frame unless set.
    Collider* Trigger() const { return _trigger.Get(); }
    void SetTrigger(Collider* trigger) { _trigger = trigger; }
    // The other side of the most recent beginning contact; null before one, or once it is gone.
    Collider* LastDetectedCollider() const { return _lastDetectedCollider.Get(); }
    // Tells detectors apart in the log: numbered in its game as it is created, a copy gets its
    // own; 0 before (a template's).
    int InstanceId() const { return _instanceId; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerBegin(Collider& other) override;

private:
    Handle<Collider> _trigger;
    Handle<Collider> _lastDetectedCollider;
    int _instanceId = 0;
};

}  // namespace boltsquad
