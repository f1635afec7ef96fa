/*
 * Keeps one process-wide list of named pools and serves placed, active copies from them.
 * Initialize stores the parts first and then builds a pool inside each stored part that has a
 * template; GetObject searches that same list by name. Until Initialize runs, or after Reset,
 * lookups yield null and the list reads as empty.
 */
#include "core/pool_manager.h"

#include <optional>

#include "engine/core/instantiate.h"

namespace boltsquad {

namespace {
struct ManagerState {
    // Disengaged means not initialized, which differs from initialized with zero parts.
    std::optional<std::vector<PoolPart>> Pools;
    Handle<SceneObject> ObjectsParent;
};
ManagerState& State() {
    static ManagerState state;
    return state;
}
}  // namespace

void PoolManager::Initialize(std::vector<PoolPart> newPools) {
    auto& s = State();
    s.Pools = std::move(newPools);
    SceneObject& parent = CreateObject("Pool");
    s.ObjectsParent = &parent;
    for (PoolPart& part : *s.Pools) {
        // A part passed in may already carry a shared pool; dropping it keeps a part without a
        // template from serving that pool.
        part.Ferula.reset();
        if (!part.Template) continue;
        part.Ferula = std::make_shared<ObjectPooling>();
        part.Ferula->Initialize(part.Count, *part.Template, &parent);
    }
}

SceneObject* PoolManager::GetObject(const std::string& name, glm::vec3 position, glm::quat rotation) {
    auto& s = State();
    if (!s.Pools) return nullptr;
    for (PoolPart& part : *s.Pools) {
        if (part.Name != name || !part.Ferula) continue;
        simple_pool::PoolObject* pooled = part.Ferula->GetObject();
        // The search ends here, so a later part with the same name is not tried.
        if (!pooled) return nullptr;
        SceneObject& object = pooled->Object();
        // Placed while still off, so the copy does not become active at its previous position.
        object.SetPositionAndRotation(position, rotation);
        object.SetActive(true);
        return &object;
    }
    return nullptr;
}

bool PoolManager::IsInitialized() { return State().Pools.has_value(); }

const std::vector<PoolPart>& PoolManager::Parts() {
    static const std::vector<PoolPart> none;
    return State().Pools ? *State().Pools : none;
}

SceneObject* PoolManager::ObjectsParent() { return State().ObjectsParent.Get(); }

void PoolManager::Reset() {
    State().Pools.reset();
    State().ObjectsParent.Reset();
}

}  // namespace boltsquad
