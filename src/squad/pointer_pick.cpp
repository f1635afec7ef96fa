/*
 * Turns the pointer's screen position into a world ray and casts it; an empty result means that
 * nothing on the masked layers was hit.
 */
#include "squad/pointer_pick.h"

#include "core/layers.h"
#include "engine/input/input.h"

namespace boltsquad {

Camera* PointerCamera(const Handle<Camera>& authored) { return authored ? authored.Get() : Camera::Main(); }

std::optional<RaycastHit> PickUnderPointer(const Camera& camera) {
    const Ray ray = camera.ScreenPointToRay(Input::PointerPosition());
    return Physics::Raycast(ray.Origin, ray.Direction, Physics::Infinity, PointerRayMask);
}

}  // namespace boltsquad
