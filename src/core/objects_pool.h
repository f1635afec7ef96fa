#pragma once
// The plain list pool, and the minimal pooled-object component of the pools whose objects are
// free exactly while they are inactive (ObjectPooling, behind PoolManager).
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

template <class T>
class ObjectsPool {
public:
    ObjectsPool() : ObjectsPool(64) {}
    explicit ObjectsPool(int objectsCount) {
        _pool.reserve(static_cast<std::size_t>(std::max(objectsCount, 0)));
    }

    void Add(T object) { _pool.push_back(std::move(object)); }
    // Removes the first element equal to `object`; false when there is none.
    bool Remove(const T& object) {
        auto it = std::find(_pool.begin(), _pool.end(), object);
        if (it == _pool.end()) return false;
        _pool.erase(it);
        return true;
    }
    // Removes every element for which `condition` holds; answers how many went.
    template <class Condition>
    int RemoveAll(Condition&& condition) {
        return static_cast<int>(std::erase_if(_pool, std::forward<Condition>(condition)));
    }

    const std::vector<T>& Pool() const { return _pool; }

private:
    std::vector<T> _pool;
};

namespace simple_pool {

// Marks an object of an ObjectPooling pool. Deactivating the object hands it back.
class PoolObject : public ComponentOf<PoolObject> {
public:
    void ReturnToPool() { Object().SetActive(false); }
};

}  // namespace simple_pool

}  // namespace boltsquad
