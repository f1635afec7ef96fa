/*
 * Resolves the collider to watch on the first frame and passes each beginning contact on to the
 * subscribers.
 */
#include "core/colliders_detector.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

namespace {
void IgnoreContact(Collider& /*other*/) {}

// The detectors a game has made, for their numbers.
class DetectorCount : public EngineSystem {
public:
    int Made = 0;
};
}  // namespace

CollidersDetector::CollidersDetector() {
    TriggerEnterEvent += Delegate<void(Collider&)>::Function(&IgnoreContact);
}

// The last contact and the number aren't copied, so they start at null and 0; the do-nothing
// handler is subscribed anew because the chain isn't copied either.
CollidersDetector::CollidersDetector(const CollidersDetector& other)
    : ComponentOf(other), _trigger(other._trigger) {
    TriggerEnterEvent += Delegate<void(Collider&)>::Function(&IgnoreContact);
}

// Incremented before it is read, so numbers start at 1.
void CollidersDetector::OnCreate() { _instanceId = ++EngineOf(*this).System<DetectorCount>().Made; }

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
    // Stored before the handlers run, so they can already read it through LastDetectedCollider.
    _lastDetectedCollider = &other;
    for (const auto& handler : TriggerEnterEvent.Snapshot()) handler(other);
}

}  // namespace boltsquad
