#pragma once
// The event bus: named events with no payload or one typed payload. Handlers are added and
// removed by identity (see Delegate). A broadcast calls, before it returns, every handler that
// was registered under the key when the broadcast began and that has not been removed since;
// handlers added during a broadcast are first called by the next one. A key without listeners,
// or removing a handler that is not there, does nothing.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/delegate.h"

namespace boltsquad {

class EventBus {
public:
    void AddListener(const std::string& key, Delegate<void()> handler) {
        Add(key, handler.Id(), typeid(void), [handler](const void*) { handler(); });
    }
    template <class T>
    void AddListener(const std::string& key, Delegate<void(T)> handler) {
        using V = std::decay_t<T>;
        Add(key, handler.Id(), typeid(V),
            [handler](const void* payload) { handler(*static_cast<const V*>(payload)); });
    }
    template <class Sig>
    void RemoveListener(const std::string& key, const Delegate<Sig>& handler) {
        Remove(key, handler.Id());
    }

    void Broadcast(const std::string& key) { Dispatch(key, typeid(void), nullptr); }
    // Handlers see the payload itself, which lives until the broadcast returns.
    template <class T>
    void Broadcast(const std::string& key, const T& payload) {
        Dispatch(key, typeid(T), &payload);
    }

    std::size_t ListenerCount(const std::string& key) const;
    // Observers see every broadcast's key (the scripted-play runner records them).
    void SetObserver(std::function<void(const std::string&)> observer) { _observer = std::move(observer); }

private:
    struct Entry {
        DelegateId Id;
        std::type_index Type;
        std::function<void(const void*)> Call;  // called only with a payload of Type
        bool Removed = false;
    };
    void Add(const std::string& key, const DelegateId& id, std::type_index type,
             std::function<void(const void*)> call);
    void Remove(const std::string& key, const DelegateId& id);
    void Dispatch(const std::string& key, std::type_index type, const void* payload);

    std::unordered_map<std::string, std::vector<std::shared_ptr<Entry>>> _handlers;
    std::function<void(const std::string&)> _observer;
};

}  // namespace boltsquad
