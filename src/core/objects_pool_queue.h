#pragma once
// A queue with priority levels: level 0 is the most urgent, and Peek and Dequeue serve the front
// of the first level that holds anything. Within a level it is first in, first out.
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace boltsquad {

template <class T>
class ObjectsPoolQueue {
public:
    ObjectsPoolQueue() : ObjectsPoolQueue(64) {}
    explicit ObjectsPoolQueue(int objectsCount) : ObjectsPoolQueue(objectsCount, 2) {}
    // `objectsCount` is how many objects each level is expected to hold. A queue needs one level
    // at least; fewer is logged and made one, so that Enqueue always has a level to use.
    ObjectsPoolQueue(int objectsCount, int poolsCount) : _objectsCount(objectsCount) {
        if (poolsCount < 1) {
            Log::Warning("ObjectsPoolQueue needs at least one level, not " + std::to_string(poolsCount) +
                         "; using one");
            poolsCount = 1;
        }
        _pools.resize(static_cast<std::size_t>(poolsCount));
    }

    // At the back of level 0.
    void Enqueue(T object) { _pools.front().push_back(std::move(object)); }
    // At the back of level `order`: below 1 is level 0, at or past the last level is the last.
    void Enqueue(T object, int order) {
        if (order >= static_cast<int>(_pools.size())) {
            EnqueueLast(std::move(object));
        } else if (order < 1) {
            Enqueue(std::move(object));
        } else {
            _pools[static_cast<std::size_t>(order)].push_back(std::move(object));
        }
    }
    void EnqueueLast(T object) { _pools.back().push_back(std::move(object)); }

    // The front of the most urgent non-empty level, or none when every level is empty.
    std::optional<T> Peek() const {
        for (const auto& level : _pools)
            if (!level.empty()) return level.front();
        return std::nullopt;
    }
    // As Peek, and removes it.
    std::optional<T> Dequeue() {
        for (auto& level : _pools) {
            if (level.empty()) continue;
            T front = std::move(level.front());
            level.pop_front();
            return front;
        }
        return std::nullopt;
    }

    const std::vector<std::deque<T>>& Pools() const { return _pools; }
    int ObjectsCount() const { return _objectsCount; }

private:
    std::vector<std::deque<T>> _pools;
    int _objectsCount;
};

}  // namespace boltsquad
