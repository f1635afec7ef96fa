/*
 * Gives its object a collider to watch in the first frame, then records each beginning contact and
 * hands it to the subscribers.
 */
#include "core/colliders_detector.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

namespace {
void IgnoreContact(Collider& /*other*/) {}

int NextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace

CollidersDetector::CollidersDetector() : _instanceId(NextInstanceId()) {
    TriggerEnterEvent += Delegate<void(Collider&)>::Function(&IgnoreContact);
}

// The event is left out of the initialisers, so the copy's chain holds just the do-nothing
// handler; the last detected collider starts null too.
CollidersDetector::CollidersDetector(const CollidersDetector& other)
    : ComponentOf(other), _trigger(other._trigger), _instanceId(NextInstanceId()) {
    TriggerEnterEvent += Delegate<void(Collider&)>::Function(&IgnoreContact);
}

void CollidersDetector::OnFirstFrame() {
    if (!_trigger) _trigger = Object().GetComponent<Collider>();
    if (_trigger) return;
    auto& box = Object().AddComponent<BoxCollider>();
    box.IsTrigger = true;
    _trigger = &box;
    Log::Info("Trigger on '" + Object().Name() + "' (ID: " + std::to_string(_instanceId) +
              ") not found. Added BoxCollider");
}

void CollidersDetector::OnTriggerBegin(Collider& other) {
    // Stored before the handlers run, so one that reads LastDetectedCollider sees this contact.
    _lastDetectedCollider = &other;
    for (const auto& handler : TriggerEnterEvent.Snapshot()) handler(other);
}

}  // namespace boltsquad
