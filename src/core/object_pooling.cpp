#include "core/object_pooling.h"

#include <algorithm>

#include "engine/core/instantiate.h"
#include "engine/render/animator.h"

namespace boltsquad {

void ObjectPooling::Initialize(Engine& engine, int count, const simple_pool::PoolObject& sample,
                               SceneObject* objectsParent) {
    _engine = &engine;
    _objects.clear();
    _objectsParent = objectsParent;
    for (int i = 0; i < count; ++i) AddCopy(sample, objectsParent);
}

simple_pool::PoolObject* ObjectPooling::AddCopy(const simple_pool::PoolObject& sample, SceneObject* parent) {
    const SceneObject& original = sample.Object();
    SceneObject& copy = Instantiate(*_engine, original);
    copy.SetName(original.Name());
    copy.SetParent(parent, true);
    // A pooled copy replays its animations instead of running its controller.
    if (auto* animator = copy.GetComponent<Animator>()) animator->StartPlayback();
    copy.SetActive(false);
    auto* pooled = copy.GetComponent<simple_pool::PoolObject>();
    if (pooled) _objects.emplace_back(pooled);
    return pooled;
}

simple_pool::PoolObject* ObjectPooling::GetObject() {
    // Copies destroyed from outside (a scene load takes the "Pool" object with them) are forgotten.
    std::erase_if(_objects, [](const auto& h) { return !h; });
    for (const auto& entry : _objects)
        if (!entry->Object().ActiveInHierarchy()) return entry.Get();
    if (_objects.empty() || !_engine) return nullptr;
    return AddCopy(*_objects.front(), _objectsParent.Get());
}

}  // namespace boltsquad
