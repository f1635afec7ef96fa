#include "engine/core/event_bus.h"

#include <cstring>

#include "engine/core/log.h"

namespace boltsquad {
namespace {

// Whether a payload of type `a` is one of type `b`. A pointer to a type that a file only declares
// has a type record of that file's own on some platforms (WebAssembly's), so the records of one
// type can differ in address there; their names are the same. Types of a file's own (in an
// unnamed namespace) can share a name, and are told apart by address only.
bool SameType(std::type_index a, std::type_index b) {
    if (a == b) return true;
    const char* x = a.name();
    const char* y = b.name();
    return x[0] != '*' && std::strstr(x, "_GLOBAL__N_") == nullptr && std::strcmp(x, y) == 0;
}

}  // namespace

void EventBus::Add(const std::string& key, const DelegateId& id, std::type_index type,
                   std::function<void(const void*)> call) {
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

void EventBus::Dispatch(const std::string& key, std::type_index type, const void* payload) {
    if (_observer) _observer(key);
    auto it = _handlers.find(key);
    if (it == _handlers.end() || it->second.empty()) return;
    auto snapshot = it->second;  // handlers may add or remove handlers while they run
    for (auto& entry : snapshot) {
        if (entry->Removed) continue;
        if (!SameType(entry->Type, type)) {
            Log::Warning("event \"" + key +
                         "\" carries a payload that a handler does not take; that handler is skipped");
            continue;
        }
        entry->Call(payload);
    }
}

}  // namespace boltsquad
