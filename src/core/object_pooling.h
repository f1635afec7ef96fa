#pragma once
// A pool of pre-made copies of one sample, for PoolManager. A copy is free exactly while it is
// inactive: users take one, switch it on, and give it back by switching it off. The pool only
// grows: when every copy is in use it makes one more.
#include <vector>

#include "core/objects_pool.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class ObjectPooling {
public:
    // Starts over with `count` inactive copies of `sample`'s object in the engine's scene, under
    // `objectsParent` when given.
    void Initialize(Engine& engine, int count, const simple_pool::PoolObject& sample,
                    SceneObject* objectsParent);
    // The first free copy, still inactive; a new copy of the first one when all are in use; null
    // when the pool has no copies at all.
    simple_pool::PoolObject* GetObject();

    // Every copy this pool made that still exists, oldest first.
    const std::vector<Handle<simple_pool::PoolObject>>& Objects() const { return _objects; }

private:
    simple_pool::PoolObject* AddCopy(const simple_pool::PoolObject& sample, SceneObject* parent);

    Engine* _engine = nullptr;
    std::vector<Handle<simple_pool::PoolObject>> _objects;
    Handle<SceneObject> _objectsParent;
};

}  // namespace boltsquad
