/*
 * Keeps the handlers of each key in registration order, as shared entries. Add appends an entry,
 * and Remove takes one out and flags it. Dispatch walks a copy of the list, so the flag is what
 * tells a running broadcast that an entry has gone.
 */
#include "engine/core/event_bus.h"

#include "engine/core/log.h"

namespace boltsquad {

void EventBus::Add(const std::string& key, const DelegateId& id, std::type_index type,
                   std::function<void(const std::any*)> call) {
    _handlers[key].push_back(std::make_shared<Entry>(Entry{id, type, std::move(call)}));
}

void EventBus::Remove(const std::string& key, const DelegateId& id) {
    auto it = _handlers.find(key);
    if (it == _handlers.end()) return;
    auto& list = it->second;
    // The most recent registration goes first, like removing one occurrence from a chain.
    for (auto e = list.rbegin(); e != list.rend(); ++e) {
        if ((*e)->Id == id) {
            (*e)->Removed = true;
            // A reverse iterator's base is one place past its element: for the last of three
            // entries e.base() is index 3, and std::next(e).base() is index 2, the one to erase.
            list.erase(std::next(e).base());
            return;
        }
    }
}

std::size_t EventBus::ListenerCount(const std::string& key) const {
    auto it = _handlers.find(key);
    return it == _handlers.end() ? 0 : it->second.size();
}

void EventBus::Dispatch(const std::string& key, std::type_index type, const std::any* payload) {
    if (_observer) _observer(key);
    auto it = _handlers.find(key);
    if (it == _handlers.end() || it->second.empty()) return;
    auto snapshot = it->second;  // handlers may add or remove handlers while they run
    for (auto& entry : snapshot) {
        if (entry->Removed) continue;
        // Without this test a typed handler would dereference the null payload of a plain
        // broadcast, or std::any_cast would throw.
        if (entry->Type != type) {
            Log::Warning("event \"" + key +
                         "\" carries a payload that a handler does not take; that handler is skipped");
            continue;
        }
        entry->Call(payload);
    }
}

}  // namespace boltsquad
