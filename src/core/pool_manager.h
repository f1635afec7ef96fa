#pragma once
// Named pools of pre-made copies, shared by the whole of one game (its engine keeps them).
// PoolSetup hands it the authored parts; GetObject then takes a free copy of the named part, places it and
// switches it on. A copy goes back by being switched off (simple_pool::PoolObject::ReturnToPool).
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/object_pooling.h"
#include "core/objects_pool.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

// One named pool, as authored.
struct PoolPart {
    std::string Name;  // the key for GetObject
    Handle<simple_pool::PoolObject> Template;
    int Count = 0;  // copies made up front
    // The pool that Initialize made for this part; none for a part without a template.
    std::shared_ptr<ObjectPooling> Ferula;
};

class PoolManager {
public:
    // Keeps `newPools` and makes a new empty object "Pool" under which every copy lives; each
    // part with a template gets its pool, filled with its count of copies. A second call replaces
    // the parts (and makes another "Pool").
    static void Initialize(Engine& engine, std::vector<PoolPart> newPools);
    // A free copy of the first part named `name` that has a pool, placed and switched on; null
    // before Initialize, for an unknown name, or when that pool has no copies.
    static SceneObject* GetObject(Engine& engine, const std::string& name, glm::vec3 position,
                                  glm::quat rotation);

    static bool IsInitialized(Engine& engine);
    static const std::vector<PoolPart>& Parts(Engine& engine);
    // The parent of every pooled copy; null before Initialize or once it is destroyed.
    static SceneObject* ObjectsParent(Engine& engine);
    // Forgets the parts, as before the first Initialize (a game that starts over).
    static void Reset(Engine& engine);
};

}  // namespace boltsquad
