/*
 * Hands out copies of one template and takes them back through a last-in, first-out stack of
 * handles. Get pops entries until one still lives, and instantiates a new copy only when the stack
 * runs dry. Recycle pushes onto the same stack after checking the owner that Get set on the copy.
 */
#include "core/pool_container.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace boltsquad {

bool PoolContainer::LoadTemplate() {
    if (_template) return true;
    _template = Resources::Load(TemplatePath);
    if (_template) return true;
    // Nothing is kept, so the next Get tries again.
    Log::Warning("Cant load asset " + TemplatePath);
    return false;
}

PoolObject* PoolContainer::Get() {
    if (!LoadTemplate()) return nullptr;
    while (!_store.empty()) {
        Handle<PoolObject> top = _store.back();
        _store.pop_back();
        // One destroyed elsewhere is gone, or goes at the end of this frame.
        if (top && !top->IsDestroyPending() && !top->Object().IsDestroyPending()) {
            top->SetActive(false);
            return top.Get();
        }
    }
    SceneObject& copy = Instantiate(EngineOf(*this), *_template);
    auto* pooled = copy.GetComponent<PoolObject>();
    // A template need not carry a PoolObject; without one the new copy could not record its
    // container or be recycled.
    if (!pooled) pooled = &copy.AddComponent<PoolObject>();
    pooled->SetPool(*this);
    copy.SetActive(false);
    return pooled;
}

void PoolContainer::Recycle(PoolObject* obj) {
    if (!obj || obj->Pool() != this) return;
    obj->SetActive(false);
    // A copy stacked twice would be handed out by two Get calls at once.
    if (std::find(_store.begin(), _store.end(), obj) == _store.end()) _store.emplace_back(obj);
}

int PoolContainer::IdleCount() const {
    return static_cast<int>(
        std::count_if(_store.begin(), _store.end(), [](const auto& h) { return bool(h); }));
}

}  // namespace boltsquad
