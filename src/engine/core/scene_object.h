#pragma once
// A scene object: a name, an active flag, a layer, a placement in a tree of parents and
// children, and the components that give it behaviour. Objects live in an ObjectStore:
// the running scene's, or the template store, whose objects never run any step.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/handle.h"

namespace boltsquad {

class Component;
class ObjectStore;
template <class T>
T* ComponentAs(Component* c);

enum class Space { Self, World };

class SceneObject : public HandleTarget {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // Sets the layer of this object and of every descendant.
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // True for objects of the running scene (not templates) that are not yet destroyed.
    bool IsLive() const;
    bool IsTemplate() const;
    bool IsDestroyPending() const { return _destroyPending; }
    // Marks the object (a root) to survive the loading of another scene.
    void SurviveSceneLoads() { _surviveLoads = true; }
    bool SurvivesSceneLoads() const;
    ObjectStore& Store() const { return *_store; }

    // ---- Placement. Rotations are quaternions; Euler angles are in degrees (x, y, z).
    glm::vec3 LocalPosition() const { return _localPosition; }
    glm::quat LocalRotation() const { return _localRotation; }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat r);
    void SetLocalScale(glm::vec3 s);
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalEulerAngles() const;

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat r);
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 EulerAngles() const;
    // The product of the scales along the path to the root (exact without rotated, non-uniform parents).
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(glm::vec3 p, glm::quat r);

    glm::vec3 Forward() const;  // +z
    glm::vec3 Right() const;    // +x
    glm::vec3 Up() const;       // +y
    void Translate(glm::vec3 offset, Space space = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = {0, 1, 0});

    const glm::mat4& LocalToWorld() const;
    const glm::mat4& WorldToLocal() const;
    // Changes whenever the world placement may have changed since it was last read.
    std::uint32_t WorldVersion() const {
        LocalToWorld();
        return _worldVersion;
    }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;

    // ---- Tree
    SceneObject* Parent() const { return _parent; }
    // Re-parents; with keepWorld the world placement stays, otherwise the local one does.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    SceneObject& Root();
    // A descendant by path of names separated by "/", or null.
    SceneObject* Find(std::string_view path) const;
    // The first descendant (depth first, this object included) with the name, or null.
    SceneObject* FindDeep(std::string_view name);
    bool IsChildOf(const SceneObject& ancestor) const;

    // ---- Components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    // Attaches an existing component (used by copies); runs its creation steps on a live active object.
    Component& Attach(std::unique_ptr<Component> component);
    // Room for `count` components in all, so that a copy attaching them grows its list once.
    void ReserveComponents(std::size_t count);
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentAs<T>(c.get()); t && !IsComponentGone(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentAs<T>(c.get()); t && !IsComponentGone(*c)) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && IsLive()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class ObjectStore;
    friend class Engine;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy && IsLive()) return;
        for (auto& c : _components)
            if (auto* t = ComponentAs<T>(c.get()); t && !IsComponentGone(*c)) out.push_back(t);
        for (auto* child : _children) child->CollectInChildren(out, includeInactive);
    }
    static bool IsComponentGone(const Component& c);
    void MarkWorldDirty();
    void UpdateActiveInHierarchy(bool parentActive);
    void RemoveChild(SceneObject* child);

    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _surviveLoads = false;
    ObjectStore* _store = nullptr;
    std::size_t _storeIndex = 0;
    int _expirySlot = -1;  // its engine's expiry slot, when one was set

    glm::vec3 _localPosition{0};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1};
    // Invariant: when an object's world matrix is dirty, so are its descendants'.
    mutable glm::mat4 _localToWorld{1};
    mutable bool _worldDirty = true;
    // The inverse of the world matrix, made when first asked for after each change: children
    // placed in world space ask for it again and again while the parent stays still.
    mutable bool _inverseDirty = true;
    mutable glm::mat4 _worldToLocal{1};
    // Counts the world matrix's recomputations, so that a reader can tell whether it changed.
    mutable std::uint32_t _worldVersion = 0;

    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// Euler helpers in degrees, applied in the order z, x, y (roll, pitch, yaw) like a camera rig.
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat q);

}  // namespace boltsquad
