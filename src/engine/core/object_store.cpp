/*
 * Holds a store's scene objects in one flat vector that owns them, with the tree kept only as
 * links between the objects. Each object carries its own slot number, so Create appends and Erase
 * reaches its object without a search, at the price of the vector's order.
 */
#include "engine/core/object_store.h"

#include "engine/core/component.h"
#include "engine/core/copy_scratch.h"

namespace boltsquad {

ObjectStore::ObjectStore(Engine* engine, bool live) : _engine(engine), _live(live) {}

ObjectStore::~ObjectStore() { Clear(); }

CopyScratch& ObjectStore::Scratch() {
    if (!_scratch) _scratch = std::make_unique<CopyScratch>();
    return *_scratch;
}

SceneObject& ObjectStore::Create(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject& object = *owned;
    object._store = this;
    object._storeIndex = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) object.SetParent(parent, false);
    return object;
}

void ObjectStore::Erase(SceneObject& object) {
    std::size_t index = object._storeIndex;
    if (object._parent) object._parent->RemoveChild(&object);
    object._parent = nullptr;
    std::unique_ptr<SceneObject> doomed = std::move(_objects[index]);
    // The last object fills the hole and takes over its slot number: erasing slot 0 of three moves
    // slot 2 to 0. The last slot itself needs no filling and is already null here.
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_storeIndex = index;
    }
    _objects.pop_back();
    doomed.reset();
}

std::vector<SceneObject*> ObjectStore::Roots() const {
    std::vector<SceneObject*> roots;
    for (auto& o : _objects)
        if (!o->Parent()) roots.push_back(o.get());
    return roots;
}

SceneObject* ObjectStore::FindByName(std::string_view name) const {
    for (auto& o : _objects)
        if (o->Name() == name && !o->IsDestroyPending()) return o.get();
    return nullptr;
}

void ObjectStore::Clear() {
    // Links are cut first, so no object being deleted still points at one already gone.
    for (auto& o : _objects) {
        o->_parent = nullptr;
        o->_children.clear();
    }
    _objects.clear();
}

}  // namespace boltsquad
