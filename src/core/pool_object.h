#pragma once
// The component that a PoolContainer puts on each object it makes: it names the container that
// the object goes back to.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class PoolContainer;

class PoolObject : public ComponentOf<PoolObject> {
public:
    // The owning container, or null (none set, or the container is gone).
    PoolContainer* Pool() const { return _pool.Get(); }
    void SetPool(PoolContainer& pool) { _pool = &pool; }
    // The object's own placement.
    SceneObject& CachedTransform() const { return Object(); }

    // Hands the object back to its container; without one, does nothing.
    void Recycle();
    void SetActive(bool state) { Object().SetActive(state); }

private:
    Handle<PoolContainer> _pool;
};

}  // namespace boltsquad
