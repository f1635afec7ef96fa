#pragma once
// Makes copies of registered templates chosen by their exact type: Create<T>() copies the first
// template whose run-time type is T itself (a template of a type derived from T is not taken),
// at the factory's world placement, as a child of the factory.
//
// The list of templates is shared: SetObjects keeps the caller's list, so later changes to it
// are seen here; CopySetObjects keeps a copy of its own.
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

template <class BT>
class Factory : public ComponentOf<Factory<BT>> {
public:
    using List = std::vector<Handle<BT>>;

    Factory() : _objects(std::make_shared<List>()) {}
    // A copied factory (a template copy) gets a list of its own with the same templates.
    Factory(const Factory& other)
        : ComponentOf<Factory<BT>>(other), _objects(std::make_shared<List>(*other._objects)) {}

    template <class T>
    requires std::is_base_of_v<BT, T> T* Create() {
        for (const Handle<BT>& entry : *_objects) {
            BT* original = entry.Get();
            if (!original || typeid(*original) != typeid(T)) continue;
            SceneObject& self = this->Object();
            SceneObject& copy = Instantiate(original->Object(), self.Position(), self.Rotation(), &self);
            return dynamic_cast<T*>(Counterpart(*original, copy));
        }
        return nullptr;
    }

    void SetObjects(std::shared_ptr<List> objects) {
        _objects = objects ? std::move(objects) : std::make_shared<List>();
    }
    void CopySetObjects(const List& objects) { _objects = std::make_shared<List>(objects); }
    const List& Objects() const { return *_objects; }

private:
    // The component of `copy` made from `original`: a copy keeps the order of the components
    // that are not being destroyed.
    static Component* Counterpart(const BT& original, const SceneObject& copy) {
        std::size_t index = 0;
        for (const auto& c : original.Object().Components()) {
            if (c.get() == &original) break;
            if (!c->IsDestroyPending()) ++index;
        }
        const auto& copied = copy.Components();
        return index < copied.size() ? copied[index].get() : nullptr;
    }

    std::shared_ptr<List> _objects;
};

}  // namespace boltsquad
