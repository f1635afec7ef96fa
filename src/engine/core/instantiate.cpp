#include "engine/core/instantiate.h"

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

// ---- Handles copied while a copy is being made

namespace detail {
thread_local int CopyDepth = 0;
namespace {
thread_local std::unordered_map<void*, RemapFn>* CopiedHandles = nullptr;
}
void RegisterCopiedHandle(void* handle, RemapFn remap) {
    if (CopiedHandles) (*CopiedHandles)[handle] = remap;
}
void UnregisterCopiedHandle(void* handle) {
    if (CopiedHandles) CopiedHandles->erase(handle);
}
}  // namespace detail

// ---- The deep copy

namespace {

class TokenMap : public CloneMap {
public:
    std::unordered_map<const LifeToken*, std::shared_ptr<LifeToken>> Map;
    const std::shared_ptr<LifeToken>* Find(const LifeToken* original) const override {
        auto it = Map.find(original);
        return it == Map.end() ? nullptr : &it->second;
    }
};

SceneObject& CopyTree(const SceneObject& original, ObjectStore& store, SceneObject* parent, TokenMap& map,
                      std::vector<std::pair<SceneObject*, std::unique_ptr<Component>>>& components) {
    SceneObject& copy = store.Create(original.Name(), nullptr);
    map.Map[original.Token().get()] = copy.Token();
    copy.SetLayer(original.Layer());
    if (!original.ActiveSelf()) copy.SetActive(false);
    if (parent) copy.SetParent(parent, false);
    copy.SetLocalPosition(original.LocalPosition());
    copy.SetLocalRotation(original.LocalRotation());
    copy.SetLocalScale(original.LocalScale());
    for (auto& c : original.Components()) {
        if (c->IsDestroyPending()) continue;
        auto clone = c->Clone();
        map.Map[c->Token().get()] = clone->Token();
        Component::OwnedPairs owned;
        clone->PairOwnedTargets(*c, owned);
        for (auto& [from, to] : owned) map.Map[from] = to;
        components.emplace_back(&copy, std::move(clone));
    }
    for (auto* child : original.Children())
        if (!child->IsDestroyPending()) CopyTree(*child, store, &copy, map, components);
    return copy;
}

}  // namespace

SceneObject& CopyObjectTree(const SceneObject& original, ObjectStore& store, SceneObject* parent,
                            std::optional<std::pair<glm::vec3, glm::quat>> placement) {
    TokenMap map;
    std::unordered_map<void*, detail::RemapFn> handles;
    std::vector<std::pair<SceneObject*, std::unique_ptr<Component>>> components;
    auto* previous = detail::CopiedHandles;
    detail::CopiedHandles = &handles;
    ++detail::CopyDepth;
    SceneObject* root = nullptr;
    try {
        // The copy is built inactive and detached, so that no step runs before every handle is re-pointed.
        root = &CopyTree(original, store, nullptr, map, components);
    } catch (...) {
        --detail::CopyDepth;
        detail::CopiedHandles = previous;
        throw;
    }
    --detail::CopyDepth;
    detail::CopiedHandles = previous;
    for (auto& [handle, remap] : handles) remap(handle, map);

    bool active = root->ActiveSelf();
    if (active) root->SetActive(false);
    for (auto& [object, component] : components) object->Attach(std::move(component));
    if (parent) root->SetParent(parent, false);
    if (placement) {
        root->SetPosition(placement->first);
        root->SetRotation(placement->second);
    }
    if (active) root->SetActive(true);
    return *root;
}

// ---- Creating, copying and destroying

namespace {
ObjectStore& StoreUnder(SceneObject* parent) {
    if (!parent) throw std::logic_error("an object made without an engine needs a parent");
    return parent->Store();
}
}  // namespace

SceneObject& CreateObject(Engine& engine, std::string name, SceneObject* parent) {
    return (parent ? parent->Store() : engine.Scene()).Create(std::move(name), parent);
}

SceneObject& CreateObject(std::string name, SceneObject* parent) {
    return StoreUnder(parent).Create(std::move(name), parent);
}

SceneObject& Instantiate(Engine& engine, const SceneObject& original, SceneObject* parent) {
    return CopyObjectTree(original, parent ? parent->Store() : engine.Scene(), parent);
}

SceneObject& Instantiate(Engine& engine, const SceneObject& original, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent) {
    return CopyObjectTree(original, parent ? parent->Store() : engine.Scene(), parent,
                          std::make_pair(position, rotation));
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    return CopyObjectTree(original, StoreUnder(parent), parent);
}

SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent) {
    return CopyObjectTree(original, StoreUnder(parent), parent, std::make_pair(position, rotation));
}

void Destroy(SceneObject& object, float delay) {
    if (object.IsTemplate()) {
        Log::Warning("refusing to destroy the template " + object.Name());
        return;
    }
    object.Store().Owner()->RequestDestroy(object, delay);
}

void Destroy(Component& component) {
    if (component.Object().IsTemplate()) return;
    component.Object().Store().Owner()->RequestDestroy(component);
}

}  // namespace boltsquad
