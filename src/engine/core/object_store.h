#pragma once
// Owns scene objects. The running scene has one live store; templates sit in a store of
// their own whose objects never run a step.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace boltsquad {

class Engine;
struct CopyScratch;

class ObjectStore {
public:
    ObjectStore(Engine* engine, bool live);
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    bool Live() const { return _live; }
    Engine* Owner() const { return _engine; }
    SceneObject& Create(std::string name, SceneObject* parent);
    // Removes and deletes an object; its descendants must have gone already.
    void Erase(SceneObject& object);
    // Every object, roots and children, in no particular order. Stable while nothing is created or erased.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return _objects; }
    std::size_t Count() const { return _objects.size(); }
    std::vector<SceneObject*> Roots() const;
    // The first object with the name, or null.
    SceneObject* FindByName(std::string_view name) const;
    // Deletes every object at once, running no step (template stores and shutdown).
    void Clear();
    // The lists deep copies into this store work in (engine/core/copy_scratch.h), made on first use.
    CopyScratch& Scratch();

private:
    Engine* _engine;
    bool _live;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::unique_ptr<CopyScratch> _scratch;
};

}  // namespace boltsquad
