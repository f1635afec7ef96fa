/*
 * Forwards the static Physics calls to the PhysicsWorld of the engine they are given. No state is
 * kept here: gravity, the layer matrix and the registered colliders live in that world, so each
 * engine has its own. Argument checks and syncing happen there too, so a change to the query rules
 * belongs in the world.
 */
#include "engine/physics/physics.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace boltsquad {

namespace {
// Looks the world up anew on each call. The first call for an engine creates it, even one that
// only reads a setting such as gravity.
PhysicsWorld& World(Engine& engine) { return PhysicsWorld::Of(engine); }
}  // namespace

bool Physics::Raycast(Engine& engine, glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    return World(engine).Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::Raycast(Engine& engine, glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance, std::uint32_t layerMask,
                                           QueryTriggers triggers) {
    RaycastHit hit;
    // The local hit leaves only on success; a miss gives an empty optional instead of a default
    // RaycastHit with null pointers.
    if (World(engine).Raycast(origin, direction, hit, maxDistance, layerMask, triggers)) return hit;
    return std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(Engine& engine, glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggers triggers) {
    return World(engine).RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Engine& engine, glm::vec3 center, float radius,
                                              std::uint32_t layerMask, QueryTriggers triggers) {
    return World(engine).OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::SetLayerCollision(Engine& engine, int a, int b, bool touch) {
    World(engine).SetLayerCollision(a, b, touch);
}
bool Physics::LayersTouch(Engine& engine, int a, int b) { return World(engine).LayersTouch(a, b); }
glm::vec3 Physics::Gravity(Engine& engine) { return World(engine).Gravity(); }
void Physics::SetGravity(Engine& engine, glm::vec3 gravity) { World(engine).SetGravity(gravity); }
void Physics::SyncTransforms(Engine& engine) { World(engine).SyncTransforms(); }

}  // namespace boltsquad
