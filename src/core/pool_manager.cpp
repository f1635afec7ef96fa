/*
 * Keeps the parts and their parent object as a system of the engine, so the static functions share
 * state through the engine they are given. Initialize fills that state, GetObject searches it by
 * name and Reset empties it. While Pools is unset the manager counts as uninitialized, which is
 * distinct from holding an empty list.
 */
#include "core/pool_manager.h"

#include <optional>

#include "engine/core/instantiate.h"

namespace boltsquad {

namespace {
class ManagerState : public EngineSystem {
public:
    std::optional<std::vector<PoolPart>> Pools;
    Handle<SceneObject> ObjectsParent;
};
ManagerState& State(Engine& engine) { return engine.System<ManagerState>(); }
}  // namespace

void PoolManager::Initialize(Engine& engine, std::vector<PoolPart> newPools) {
    auto& s = State(engine);
    s.Pools = std::move(newPools);
    SceneObject& parent = CreateObject(engine, "Pool");
    s.ObjectsParent = &parent;
    for (PoolPart& part : *s.Pools) {
        // Copying a PoolPart shares its Ferula, so a part that was in use before could bring its
        // old pool along.
        part.Ferula.reset();
        if (!part.Template) continue;
        part.Ferula = std::make_shared<ObjectPooling>();
        part.Ferula->Initialize(engine, part.Count, *part.Template, &parent);
    }
}

SceneObject* PoolManager::GetObject(Engine& engine, const std::string& name, glm::vec3 position,
                                    glm::quat rotation) {
    auto& s = State(engine);
    if (!s.Pools) return nullptr;
    for (PoolPart& part : *s.Pools) {
        // A part without a pool is passed over, so a later part of the same name can still serve.
        if (part.Name != name || !part.Ferula) continue;
        simple_pool::PoolObject* pooled = part.Ferula->GetObject();
        if (!pooled) return nullptr;
        SceneObject& object = pooled->Object();
        // Placed before it is switched on, so the copy never becomes active at its previous
        // position. Activation also marks it as taken.
        object.SetPositionAndRotation(position, rotation);
        object.SetActive(true);
        return &object;
    }
    return nullptr;
}

bool PoolManager::IsInitialized(Engine& engine) { return State(engine).Pools.has_value(); }

const std::vector<PoolPart>& PoolManager::Parts(Engine& engine) {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<PoolPart> none;
    return State(engine).Pools ? *State(engine).Pools : none;
}

SceneObject* PoolManager::ObjectsParent(Engine& engine) { return State(engine).ObjectsParent.Get(); }

void PoolManager::Reset(Engine& engine) {
    State(engine).Pools.reset();
    State(engine).ObjectsParent.Reset();
}

}  // namespace boltsquad
