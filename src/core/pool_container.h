#pragma once
// A stack pool of copies of one template, loaded by path on the first Get. An object is idle
// (inactive, on the stack) or in use (handed out); Recycle brings it back. The container makes a
// new copy only when no idle one is left.
//
//   PoolObject* shot = pool.Get();                 // inactive: place it, then switch it on
//   shot->CachedTransform().SetPosition(muzzle);
//   shot->SetActive(true);
//   ...
//   shot->Recycle();                               // inactive and idle again
#include <string>
#include <vector>

#include "core/pool_object.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class PoolContainer : public ComponentOf<PoolContainer> {
public:
    PoolContainer() { _store.reserve(64); }
    // A copy of the container starts empty: idle objects belong to the container that made them.
    PoolContainer(const PoolContainer& other) : ComponentOf(other), TemplatePath(other.TemplatePath) {
        _store.reserve(64);
    }

    // The asset path of the template.
    std::string TemplatePath = "UnknownPrefab";

    // An idle object, or a new copy of the template when none is idle; always inactive. Null,
    // with the warning "Cant load asset <path>", while the template cannot be loaded.
    PoolObject* Get();
    // Takes `obj` back when this container made it: deactivates it and keeps it idle (once, however
    // often it is recycled). Objects of other containers, and null, are left alone.
    void Recycle(PoolObject* obj);

    int IdleCount() const;

private:
    bool LoadTemplate();

    // Idle objects, the most recently recycled on top. A pooled object destroyed while idle
    // (gone, or going at the frame's end) is skipped.
    std::vector<Handle<PoolObject>> _store;
    Handle<SceneObject> _template;
};

}  // namespace boltsquad
