#pragma once
// The engine: one game's running scene, its frame loop and the facilities that the frame loop
// advances (time, routines, repeating calls, tweens, the event bus, single instances, scenes),
// with the game's own services as systems (the random source, the data folder, preferences,
// audio bookkeeping, haptics). Everything a game writes belongs to its engine, so several
// engines can live side by side in one process; components reach theirs with EngineOf.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class EventBus;
class RoutineRunner;
class TweenSystem;

// A facility that the frame loop calls at fixed points (physics, input, interface events).
// Systems are made on first use with Engine::System<T>() and live as long as the engine; a
// system constructible from an Engine& is given the engine that makes it.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first at each hook.
    virtual int Order() const { return 0; }
    virtual void OnFrameBegin() {}                   // after input is written, before physics
    virtual void OnPhysicsStep(float /*dt*/) {}      // after the components' physics steps
    virtual void OnPointerEvents() {}                // after routines and tweens
    virtual void OnFrameEnd() {}                     // after destruction and scene loads
    virtual void OnObjectDestroyed(SceneObject&) {}  // just before an object is deleted
    virtual void OnObjectActiveChanged(SceneObject&) {}
};

namespace detail {
// A small number for each system type, so that an engine finds its systems by index.
std::size_t NextSystemId();
template <class T>
std::size_t SystemId() {
    static const std::size_t id = NextSystemId();
    return id;
}
}  // namespace detail

struct FrameTime {
    double Time = 0;  // scaled seconds since the engine started
    double UnscaledTime = 0;
    float DeltaTime = 0;  // scaled; the fixed step inside physics steps
    float UnscaledDeltaTime = 0;
    float TimeScale = 1;
    float FixedDeltaTime = 0.02f;
    int MaxPhysicsStepsPerFrame = 8;
    std::int64_t FrameCount = 0;
    bool InPhysicsStep = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of `dt` unscaled seconds. Headless play and tests step with a fixed dt.
    void Step(float dt);
    // `frames` frames of dt each.
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Frames of dt until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
    bool InFrame() const { return _inFrame; }
    // True while the engine is being destroyed: everything it holds goes, on purpose.
    bool ShuttingDown() const { return _shuttingDown; }

    FrameTime& Time() { return _time; }
    const FrameTime& Time() const { return _time; }
    ObjectStore& Scene() { return _scene; }
    EventBus& Events() { return *_events; }
    RoutineRunner& Routines() { return *_routines; }
    TweenSystem& Tweens() { return *_tweens; }
    // Observers of the lines logged while this engine runs (its frames, scene loads and notices).
    LogRoute& LogObservers() { return _logRoute; }
    // Whether the engine's frames are shown (a window, a drawing, a test that looks at pictures).
    // Headless play that only wants the game's outcome turns it off: whatever only makes pictures
    // (particles) then skips its work, and nothing that a rule, the snapshot or the dump reads changes.
    bool Presented() const { return _presented; }
    void SetPresented(bool presented) { _presented = presented; }

    // The engine's system of type T, made on first use (with the engine, when T takes one).
    template <class T>
    T& System() {
        const std::size_t id = detail::SystemId<T>();
        if (id < _systemSlots.size() && _systemSlots[id]) return static_cast<T&>(*_systemSlots[id]);
        std::unique_ptr<T> owned;
        if constexpr (std::is_constructible_v<T, Engine&>) owned = std::make_unique<T>(*this);
        else owned = std::make_unique<T>();
        T& ref = *owned;
        AddSystem(id, std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        const std::size_t id = detail::SystemId<T>();
        return id < _systemSlots.size() ? static_cast<T*>(_systemSlots[id]) : nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& Systems() const { return _systems; }

    // ---- Single instances: a component that exists once registers under its type.
    // Registration fails when a live instance of the type exists already.
    bool RegisterInstance(std::type_index type, Component& component);
    Component* FindInstance(std::type_index type) const;

    // ---- Application notices, delivered to every component of an active object.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    // ---- Destruction
    void RequestDestroy(SceneObject& object, float delay);
    void RequestDestroy(Component& component);
    // Runs pending destruction now (end of frame; also used outside frames by tools).
    void FlushDestroyed();

    // ---- Expiries: the object is destroyed once `seconds` of scaled time have passed while it is
    // active. The count runs among the frame steps, in the place a component added now would take,
    // from the same frame as a component added now would start; an earlier removal already set
    // stays the one that counts. Bullets and their effects expire by the thousand in a battle, so
    // each is a slot in a list the engine keeps rather than a component of its own.
    void ExpireAfter(SceneObject& object, float seconds);
    // The seconds left before the object's removal, or none when none is set.
    std::optional<float> ExpiryRemaining(const SceneObject& object) const;

    // ---- Scenes
    using SceneBuilder = std::function<void(Engine&)>;
    static void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    static int SceneCount();
    // The registered scenes' names, in build-index order.
    static std::vector<std::string> SceneNames();
    // Destroys every object not marked to survive and builds the scene. Outside a frame it happens
    // at once; inside a frame at the end of that frame. With nextFrame, at the end of the next frame.
    bool LoadScene(int buildIndex, bool nextFrame = false);
    bool LoadScene(const std::string& name, bool nextFrame = false);
    int ActiveSceneIndex() const { return _activeScene; }
    std::string ActiveSceneName() const;

    // ---- Used by SceneObject and Component
    void ComponentAttached(Component& component);
    void ComponentDetached(Component& component);
    void ActivateTree(SceneObject& root);
    void ActiveChanged(SceneObject& object, bool wasActive);
    void ComponentEnabledChanged(Component& component);

private:
    void AddSystem(std::size_t id, std::unique_ptr<EngineSystem> system);
    std::shared_ptr<const std::vector<EngineSystem*>> SystemsSnapshot() const;
    // Component::IsActiveAndEnabled, inlined for the step lists' walks.
    static bool StepsNow(const Component& c);
    void RunPhysicsSteps();
    void RunFrameSteps();
    void QueueDueDestructions();
    void RunPendingSceneLoad();
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RefreshSteps(Component& c);
    void CompactSteppers();
    void DestroyNow(SceneObject& object);
    void PerformSceneLoad(int index);
    template <class F>
    void ForEachActiveComponent(F&& f);

    FrameTime _time;
    LogRoute _logRoute;
    bool _inFrame = false;
    bool _shuttingDown = false;
    bool _presented = true;
    double _physicsAccumulator = 0;
    ObjectStore _scene;
    std::unique_ptr<EventBus> _events;
    std::unique_ptr<RoutineRunner> _routines;
    std::unique_ptr<TweenSystem> _tweens;
    std::vector<std::unique_ptr<EngineSystem>> _systems;             // sorted by Order
    std::vector<EngineSystem*> _systemSlots;                         // by detail::SystemId
    std::shared_ptr<const std::vector<EngineSystem*>> _systemOrder;  // _systems' pointers, in order
    std::unordered_map<std::type_index, Handle<Component>> _instances;

    // Every attached component, in the order attached (for the application's notices).
    std::vector<Component*> _components;
    // The components whose type has the step (OnFrame, OnPhysicsStep), in the order attached, each
    // with a flag that says whether it is started, enabled and not being destroyed: a frame walks
    // the flags and reaches into a component only when it steps. Null slots are compacted at the
    // end of a frame.
    // An expiry's slot has no component: its Expiry is its index in _expiries.
    struct Stepper {
        Component* Target;
        std::int32_t Expiry;
        bool Runs;
    };
    std::vector<Stepper> _steppers[2];
    std::size_t _holes = 0;  // null slots above, compacted once they are a good share of the lists
    struct ExpirySlot {
        Handle<SceneObject> Object;  // none once the slot is free
        float Remaining = 0;
        std::uint32_t Step = 0;  // its place in _steppers[0]
    };
    void RunExpiry(std::uint32_t slot);
    void ReleaseExpiry(std::uint32_t slot);
    std::vector<ExpirySlot> _expiries;
    std::vector<std::uint32_t> _freeExpiries;
    // Expiries not counting yet, started with the components' first frames; the batch is kept.
    std::vector<std::uint32_t> _pendingExpiries, _expiryBatch;
    std::vector<Handle<Component>> _pendingFirstFrame;
    std::vector<Handle<Component>> _firstFrameBatch;  // kept, so that a frame reuses its capacity
    struct DestroyScratch {
        std::vector<SceneObject*> Seen, Fresh, Tree;
        bool InUse = false;
    };
    DestroyScratch _destroyScratch;
    std::vector<Handle<SceneObject>> _destroyQueue;
    std::vector<Handle<Component>> _componentDestroyQueue;
    struct DelayedDestroy {
        Handle<SceneObject> Object;
        double At;
    };
    std::vector<DelayedDestroy> _delayedDestroy;
    std::optional<int> _pendingLoad;
    int _pendingLoadFrames = 0;
    int _activeScene = -1;
};

// The engine that runs the object (or the component's object). Template objects belong to no
// engine: asking for theirs is a logic error.
Engine& EngineOf(const SceneObject& object);
Engine& EngineOf(const Component& component);

// Scaled and unscaled time of an engine.
struct Time {
    static float DeltaTime(const Engine& e) { return e.Time().DeltaTime; }
    static float UnscaledDeltaTime(const Engine& e) { return e.Time().UnscaledDeltaTime; }
    static float FixedDeltaTime(const Engine& e) { return e.Time().FixedDeltaTime; }
    static double Now(const Engine& e) { return e.Time().Time; }
    static double UnscaledNow(const Engine& e) { return e.Time().UnscaledTime; }
    static float TimeScale(const Engine& e) { return e.Time().TimeScale; }
    static void SetTimeScale(Engine& e, float scale) { e.Time().TimeScale = scale < 0 ? 0 : scale; }
    static std::int64_t FrameCount(const Engine& e) { return e.Time().FrameCount; }
};

// The engine's registered single instance of T (a component type), or null.
template <class T>
T* InstanceOf(const Engine& engine) {
    return static_cast<T*>(engine.FindInstance(typeid(T)));
}
// Registers `self` as the single instance of T in its engine; when another exists already,
// destroys self's object and answers false.
template <class T>
bool RegisterSingleInstance(T& self) {
    if (EngineOf(self).RegisterInstance(typeid(T), self)) return true;
    Destroy(self.Object());
    return false;
}

}  // namespace boltsquad
