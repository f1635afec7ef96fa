/*
 * Counts an object's time down frame by frame and destroys it at zero, with a small tolerance for
 * rounding.
 */
#include "combat/expiry.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

void Expiry::OnFrame() {
    _remaining -= Time::DeltaTime(EngineOf(*this));
    if (_remaining <= 1e-6f && !Object().IsDestroyPending()) Destroy(Object());
}

void Expiry::After(SceneObject& object, float seconds) {
    if (auto* existing = object.GetComponent<Expiry>()) {
        // With 3 s left, asking for 5 keeps 3, and asking for 1 leaves 1.
        existing->_remaining = std::min(existing->_remaining, seconds);
        return;
    }
    object.AddComponent<Expiry>(seconds);
}

}  // namespace boltsquad
