#pragma once
// Physics queries and settings of an engine: ray casts, the layer-pair matrix of
// trigger contacts, gravity. The work is done by the engine's PhysicsWorld system.
//
// What a query sees: every enabled collider on an active object, where it stood at the last
// sync. The world syncs at the start of each frame, in each physics step, when a collider is
// enabled, and on Physics::SyncTransforms(engine). Outside a frame (tests, tools) each query syncs
// first, so a scene set up by hand is seen exactly as it stands. Code that moves a collider and
// casts at it within the same frame calls SyncTransforms() in between.
//
// Triggers: ray casts skip trigger colliders unless called with QueryTriggers::Collide. Pointer
// rays and beams thus see solid shapes (fighters, the drag surface, the ground) and pass through
// bullets, pickup zones and other trigger volumes.
//
// A ray that starts inside a shape does not hit that shape.
#include <cstdint>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

namespace boltsquad {

class Collider;
class Engine;
class SceneObject;

constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

// The mask with bit n set for each listed layer n (0 to 31; others are ignored).
constexpr std::uint32_t LayerMask(std::initializer_list<int> layers) {
    std::uint32_t mask = 0;
    for (int layer : layers)
        if (layer >= 0 && layer < 32) mask |= 1u << layer;
    return mask;
}

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* HitCollider = nullptr;
    SceneObject* Object = nullptr;  // the hit collider's object
    glm::vec3 Point{0};
    glm::vec3 Normal{0};  // unit, pointing out of the shape at Point
    float Distance = 0;   // from the ray's origin, in world units
};

struct Physics {
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray within maxDistance on the masked layers. The direction need not
    // be unit length; a zero direction, or a negative or NaN maxDistance, hits nothing.
    static bool Raycast(Engine& engine, glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static std::optional<RaycastHit> Raycast(Engine& engine, glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance = Infinity,
                                             std::uint32_t layerMask = AllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider the ray hits, nearest first, each once.
    static std::vector<RaycastHit> RaycastAll(Engine& engine, glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance = Infinity,
                                              std::uint32_t layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders whose shape overlaps the sphere.
    static std::vector<Collider*> OverlapSphere(Engine& engine, glm::vec3 center, float radius,
                                                std::uint32_t layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);

    // Whether colliders on layers a and b get trigger contacts with each other (all pairs by default).
    // The matrix is symmetric. Layers outside 0 to 31 are refused with a warning.
    static void SetLayerCollision(Engine& engine, int a, int b, bool touch);
    static bool LayersTouch(Engine& engine, int a, int b);

    static glm::vec3 Gravity(Engine& engine);
    static void SetGravity(Engine& engine, glm::vec3 gravity);

    // Brings every collider's shape up to its object's current placement.
    static void SyncTransforms(Engine& engine);
};

}  // namespace boltsquad
