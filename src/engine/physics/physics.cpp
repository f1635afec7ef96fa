/*
 * Forwards the static physics calls to the PhysicsWorld of the current engine and keeps no state
 * of its own. Settings such as gravity and the layer matrix therefore belong to that engine's
 * world, and a query answers for whichever engine is current when it is called.
 */
#include "engine/physics/physics.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace boltsquad {

namespace {
// Looked up afresh on each call, so no reference outlives a change of the current engine.
PhysicsWorld& World() { return PhysicsWorld::Of(Engine::Current()); }
}  // namespace

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                           std::uint32_t layerMask, QueryTriggers triggers) {
    // The local hit is handed out only when the world reports success; on a miss its contents are
    // dropped and the caller gets an empty optional.
    RaycastHit hit;
    if (World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers)) return hit;
    return std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggers triggers) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
    return World().OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::SetLayerCollision(int a, int b, bool touch) { World().SetLayerCollision(a, b, touch); }
bool Physics::LayersTouch(int a, int b) { return World().LayersTouch(a, b); }
glm::vec3 Physics::Gravity() { return World().Gravity(); }
void Physics::SetGravity(glm::vec3 gravity) { World().SetGravity(gravity); }
void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace boltsquad
