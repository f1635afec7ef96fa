/*
 * Turns a screen position into the nearest physics hit; the pointer variant only reads the pointer
 * from the camera's engine and passes it on, so both picks share one ray and mask.
 */
#include "squad/pointer_pick.h"

#include "core/layers.h"
#include "engine/input/input.h"

namespace boltsquad {

Camera* PointerCamera(Engine& engine, const Handle<Camera>& authored) {
    return authored ? authored.Get() : Camera::Main(engine);
}

std::optional<RaycastHit> PickUnderPointer(const Camera& camera) {
    return PickAt(camera, Input::PointerPosition(EngineOf(camera)));
}

std::optional<RaycastHit> PickAt(const Camera& camera, glm::vec2 screen) {
    const Ray ray = camera.ScreenPointToRay(screen);
    return Physics::Raycast(EngineOf(camera), ray.Origin, ray.Direction, Physics::Infinity, PointerRayMask);
}

}  // namespace boltsquad
