#pragma once
// The base of every behaviour. The engine calls a component's steps in one fixed order
// (see docs/ARCHITECTURE.md); a component overrides only the steps it needs.
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"

namespace boltsquad {

class Collider;
class Engine;
class Routine;
class SceneObject;

// What a pointer event tells the widget or object that receives it.
struct PointerEventData {
    glm::vec2 Position{0};       // pixels from the bottom left of the viewport
    glm::vec2 Delta{0};          // movement since the previous frame
    glm::vec2 PressPosition{0};  // where the press began
    int Button = 0;              // 0 primary, 1 secondary, 2 middle
    bool Dragging = false;
};

class Component : public HandleTarget {
public:
    Component() = default;
    // A copy keeps the settings (enabled flag and the derived class's fields) but belongs to no object yet.
    Component(const Component& other) : HandleTarget(other), _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // A deep copy of the derived component; ComponentOf provides it.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Pairs what this copy owns (materials, say) with the same things of `original`, so that a
    // template copy re-points handles to them as it does for objects and components.
    using OwnedPairs = std::vector<std::pair<const LifeToken*, std::shared_ptr<LifeToken>>>;
    virtual void PairOwnedTargets(const Component& /*original*/, OwnedPairs& /*out*/) const {}

    SceneObject& Object() const { return *_object; }
    // On an object. A derived component may hide the name with a meaning of its own, so engine
    // code asks it of a Component (reference or pointer), never of a derived type.
    bool IsAttached() const { return _object != nullptr; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy of a live scene.
    bool IsActiveAndEnabled() const;
    // Destroy was called; the component goes at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    // ---- Steps, in the order a frame calls them
    virtual void OnCreate() {}      // once, when its object is first active in a live scene
    virtual void OnEnable() {}      // each time it becomes active and enabled
    virtual void OnDisable() {}     // each time it stops being active and enabled, and before destruction
    virtual void OnFirstFrame() {}  // once, before its first OnFrame
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}  // every fixed step of scaled time (Time::FixedDeltaTime)
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerEnd(Collider& /*other*/) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerLeave(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppQuit() {}
    virtual void OnDestroyed() {}  // last call before the component is gone

    // ---- Routines and repeating calls owned by this component
    // Runs the routine up to its first wait and keeps it running; it stops when this component is
    // destroyed or its object deactivated.
    void StartRoutine(Routine&& routine);
    void StopAllRoutines();
    // Calls `method` after `delay` seconds of scaled time, then every `interval` seconds.
    template <class C>
    void InvokeRepeating(void (C::*method)(), float delay, float interval);
    void CancelInvoke();
    bool IsInvoking() const;

    // Convenience: the component of type T on this component's object.
    template <class T>
    T* GetComponent() const;

private:
    friend class SceneObject;
    friend class Engine;
    friend class ObjectStore;
    void AddRepeating(const void* tag, std::function<void()> call, float delay, float interval);

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;     // OnCreate has run
    bool _enabledNow = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;     // OnFirstFrame has run
    bool _destroyPending = false;
    int _frameIndex = -1;  // slot in the engine's list of frame-stepped components
};

// Derive components from ComponentOf<Self> (or ComponentOf<Self, Base>) to get Clone.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace boltsquad

#include "engine/core/scene_object.h"

namespace boltsquad {
template <class T>
T* Component::GetComponent() const {
    return _object ? _object->GetComponent<T>() : nullptr;
}
template <class C>
void Component::InvokeRepeating(void (C::*method)(), float delay, float interval) {
    C* self = static_cast<C*>(this);
    const void* tag = nullptr;
    static_assert(sizeof(method) >= sizeof(tag));
    std::memcpy(&tag, &method, sizeof(tag));
    AddRepeating(
        tag, [self, method] { (self->*method)(); }, delay, interval);
}
}  // namespace boltsquad
