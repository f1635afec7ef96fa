#include "squad/pointer_pick.h"

#include "core/layers.h"
#include "engine/input/input.h"

namespace boltsquad {

Camera* PointerCamera(Engine& engine, const Handle<Camera>& authored) {
    return authored ? authored.Get() : Camera::Main(engine);
}

std::optional<RaycastHit> PickUnderPointer(const Camera& camera) {
    Engine& engine = EngineOf(camera);
    const Ray ray = camera.ScreenPointToRay(Input::PointerPosition(engine));
    return Physics::Raycast(engine, ray.Origin, ray.Direction, Physics::Infinity, PointerRayMask);
}

}  // namespace boltsquad
