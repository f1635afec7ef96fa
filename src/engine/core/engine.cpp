#include "engine/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace boltsquad {

namespace {
struct SceneEntry {
    std::string Name;
    Engine::SceneBuilder Builder;
};
// Built on first use, so scenes can be registered from static initialisers in any order. All
// engines share it.
std::map<int, SceneEntry>& SceneRegistry() {
    static std::map<int, SceneEntry> registry;
    return registry;
}

// Visits `root` and its descendants, parents before children.
template <class F>
void VisitTree(SceneObject& root, F&& f) {
    f(root);
    // Children may be added while visiting; copy the list.
    auto children = root.Children();
    for (auto* c : children) VisitTree(*c, f);
}

// The same for a visit that changes no object's children (marking and collecting), so that it
// copies no list.
template <class F>
void VisitFixedTree(SceneObject& root, F&& f) {
    f(root);
    for (auto* c : root.Children()) VisitFixedTree(*c, f);
}
}  // namespace

Engine::Engine()
    : _scene(this, true),
      _events(std::make_unique<EventBus>()),
      _routines(std::make_unique<RoutineRunner>()),
      _tweens(std::make_unique<TweenSystem>()) {}

Engine::~Engine() {
    _shuttingDown = true;
    // Objects go first, while every list that their components reach still exists.
    _routines.reset();
    _scene.Clear();
    _systems.clear();
}

Engine& EngineOf(const SceneObject& object) {
    Engine* engine = object.Store().Owner();
    if (!engine) throw std::logic_error("the template object " + object.Name() + " belongs to no engine");
    return *engine;
}

Engine& EngineOf(const Component& component) {
    if (!component.IsAttached()) throw std::logic_error("a component on no object belongs to no engine");
    return EngineOf(component.Object());
}

std::size_t detail::NextSystemId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Engine::AddSystem(std::size_t id, std::unique_ptr<EngineSystem> system) {
    if (_systemSlots.size() <= id) _systemSlots.resize(id + 1, nullptr);
    _systemSlots[id] = system.get();
    _systems.push_back(std::move(system));
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    auto order = std::make_shared<std::vector<EngineSystem*>>();
    order->reserve(_systems.size());
    for (auto& s : _systems) order->push_back(s.get());
    _systemOrder = std::move(order);
}

// Hooks walk the list as it was when they began: a hook may make the first instance of another
// system, which replaces the list and leaves the walked one to its walkers. Made only when a
// system is added, so that a frame's hooks copy no list.
std::shared_ptr<const std::vector<EngineSystem*>> Engine::SystemsSnapshot() const {
    if (!_systemOrder) return std::make_shared<const std::vector<EngineSystem*>>();
    return _systemOrder;
}

// ---- Frame loop

void Engine::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::StepSeconds(float seconds, float dt) {
    // The small subtraction absorbs rounding in the division: a quotient of 60.00001 gives 60
    // frames, not 61, while 60.5 still gives 61. Negative spans give no frames.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    StepFrames(std::max(frames, 0), dt);
}

void Engine::Step(float dt) {
    if (_inFrame) throw std::logic_error("Engine::Step called inside a frame");
    // A frame time that is not a finite number of seconds passes no time.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    LogRoute::Scope logScope(_logRoute);
    _inFrame = true;

    // Time advances
    _time.UnscaledDeltaTime = dt;
    _time.DeltaTime = dt * _time.TimeScale;
    if (!std::isfinite(_time.DeltaTime)) _time.DeltaTime = 0;
    _time.Time += _time.DeltaTime;
    _time.UnscaledTime += dt;

    // Input written since the last frame takes effect; the interface hit-tests
    const auto beginning = SystemsSnapshot();
    for (auto* s : *beginning) s->OnFrameBegin();

    // Physics steps while a full step is due, then first-frame and every-frame steps
    RunPhysicsSteps();
    RunFrameSteps();

    // Delayed destructions that are due, then routines, repeating calls and tweens
    QueueDueDestructions();
    _routines->Advance(_time.DeltaTime, _time.FrameCount, dt);
    _routines->AdvanceRepeating(_time.DeltaTime, _time.FrameCount);
    _tweens->Advance(_time.DeltaTime, dt);

    // The interface delivers pointer events
    const auto pointing = SystemsSnapshot();
    for (auto* s : *pointing) s->OnPointerEvents();

    // End of frame: destroyed objects go, then a requested scene load happens
    FlushDestroyed();
    RunPendingSceneLoad();
    const auto ending = SystemsSnapshot();
    for (auto* s : *ending) s->OnFrameEnd();
    ++_time.FrameCount;
    _inFrame = false;
}

void Engine::QueueDueDestructions() {
    std::erase_if(_delayedDestroy, [&](DelayedDestroy& d) {
        // The object has already gone by another way; only the entry is left to drop.
        if (!d.Object) return true;
        if (d.At > _time.Time + 1e-9) return false;
        // With a delay of 0 this goes to _destroyQueue and never appends to the list being erased
        // from. FlushDestroyed takes the object at the end of this same frame.
        RequestDestroy(*d.Object, 0);
        return true;
    });
}

// A load asked for with nextFrame waits out the frame it was asked in.
void Engine::RunPendingSceneLoad() {
    if (!_pendingLoad) return;
    if (_pendingLoadFrames > 0) {
        --_pendingLoadFrames;
        return;
    }
    int index = *_pendingLoad;
    // Cleared before the load, so that a request the builder makes with nextFrame is not wiped out
    // afterwards.
    _pendingLoad.reset();
    PerformSceneLoad(index);
}

inline bool Engine::StepsNow(const Component& c) {
    return c._enabledNow && c._object && c._object->ActiveInHierarchy() && !c._destroyPending;
}

void Engine::RunPhysicsSteps() {
    double& acc = _physicsAccumulator;
    acc += _time.DeltaTime;
    int steps = 0;
    const float fixed = _time.FixedDeltaTime;
    while (acc + 1e-7 >= fixed && steps < _time.MaxPhysicsStepsPerFrame) {
        float saved = _time.DeltaTime;
        _time.DeltaTime = fixed;
        _time.InPhysicsStep = true;
        auto& steppers = _steppers[1];
        const std::size_t count = steppers.size();
        for (std::size_t i = 0; i < count; ++i)
            if (steppers[i].Runs) {
                Component* c = steppers[i].Target;
                if (StepsNow(*c)) c->OnPhysicsStep();
            }
        const auto systems = SystemsSnapshot();
        for (auto* s : *systems) s->OnPhysicsStep(fixed);
        _time.InPhysicsStep = false;
        _time.DeltaTime = saved;
        acc -= fixed;
        ++steps;
    }
    // After a long stall, drop the backlog instead of spiralling.
    if (steps == _time.MaxPhysicsStepsPerFrame && acc > fixed) acc = fixed;
}

void Engine::RunFrameSteps() {
    _firstFrameBatch.clear();
    _firstFrameBatch.swap(_pendingFirstFrame);
    _expiryBatch.clear();
    _expiryBatch.swap(_pendingExpiries);
    for (std::uint32_t slot : _expiryBatch) {
        SceneObject* o = _expiries[slot].Object.Get();
        if (!o) ReleaseExpiry(slot);
        else if (!o->ActiveInHierarchy()) _pendingExpiries.push_back(slot);
        else _steppers[0][_expiries[slot].Step].Runs = true;
    }
    _expiryBatch.clear();
    for (auto& h : _firstFrameBatch) {
        Component* c = h.Get();
        if (!c || c->_started || c->_destroyPending) continue;
        if (!c->IsActiveAndEnabled()) {
            _pendingFirstFrame.push_back(h);  // its first frame comes when it is next enabled
            continue;
        }
        c->_started = true;
        RefreshSteps(*c);
        c->OnFirstFrame();
    }
    _firstFrameBatch.clear();
    auto& steppers = _steppers[0];
    const std::size_t count = steppers.size();
    for (std::size_t i = 0; i < count; ++i)
        if (steppers[i].Runs) {
            Component* c = steppers[i].Target;
            if (!c) RunExpiry(static_cast<std::uint32_t>(steppers[i].Expiry));
            else if (StepsNow(*c)) c->OnFrame();
        }
}

// ---- Expiries

void Engine::ExpireAfter(SceneObject& object, float seconds) {
    if (&object.Store() != &_scene) {
        Log::Warning("no expiry for " + object.Name() + ": it is not in this engine's scene");
        return;
    }
    if (object._expirySlot >= 0) {
        ExpirySlot& existing = _expiries[static_cast<std::size_t>(object._expirySlot)];
        if (existing.Object == &object) {
            existing.Remaining = std::min(existing.Remaining, seconds);
            return;
        }
    }
    std::uint32_t slot;
    if (!_freeExpiries.empty()) {
        slot = _freeExpiries.back();
        _freeExpiries.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_expiries.size());
        _expiries.emplace_back();
    }
    ExpirySlot& x = _expiries[slot];
    x.Object = &object;
    x.Remaining = seconds;
    x.Step = static_cast<std::uint32_t>(_steppers[0].size());
    _steppers[0].push_back({nullptr, static_cast<std::int32_t>(slot), false});
    _pendingExpiries.push_back(slot);
    object._expirySlot = static_cast<int>(slot);
}

std::optional<float> Engine::ExpiryRemaining(const SceneObject& object) const {
    if (object._expirySlot < 0) return std::nullopt;
    const ExpirySlot& x = _expiries[static_cast<std::size_t>(object._expirySlot)];
    if (!(x.Object == &object)) return std::nullopt;
    return x.Remaining;
}

void Engine::RunExpiry(std::uint32_t slot) {
    ExpirySlot& x = _expiries[slot];
    SceneObject* o = x.Object.Get();
    if (!o) {
        ReleaseExpiry(slot);
        return;
    }
    if (!o->ActiveInHierarchy()) return;
    x.Remaining -= _time.DeltaTime;
    if (x.Remaining <= 1e-6f && !o->IsDestroyPending()) RequestDestroy(*o, 0);
}

// The object has gone: its step becomes a hole and the slot is free for the next expiry.
void Engine::ReleaseExpiry(std::uint32_t slot) {
    ExpirySlot& x = _expiries[slot];
    _steppers[0][x.Step] = {nullptr, -1, false};
    ++_holes;
    x.Object.Reset();
    _freeExpiries.push_back(slot);
}

// The flag is a filter ahead of IsActiveAndEnabled, which still decides: it may say a component
// runs when its object has just gone inactive, never the reverse.
void Engine::RefreshSteps(Component& c) {
    const bool runs = c._started && c._enabledNow && !c._destroyPending;
    for (int k = 0; k < 2; ++k)
        if (c._stepIndex[k] >= 0) _steppers[k][static_cast<std::size_t>(c._stepIndex[k])].Runs = runs;
}

// ---- Components entering and leaving

void Engine::ComponentAttached(Component& c) {
    c._frameIndex = static_cast<int>(_components.size());
    _components.push_back(&c);
    const std::uint8_t steps = c.Steps();
    for (int k = 0; k < 2; ++k)
        if (steps & (k == 0 ? FrameStep : PhysicsStep)) {
            c._stepIndex[k] = static_cast<int>(_steppers[k].size());
            _steppers[k].push_back({&c, -1, false});
        }
    if (!c._object->ActiveInHierarchy()) return;
    if (!c._created) {
        c._created = true;
        c.OnCreate();
    }
    if (c._enabled && !c._destroyPending && !c._object->_destroyPending && c._object->ActiveInHierarchy())
        EnableComponent(c);
}

void Engine::ComponentDetached(Component& c) {
    if (c._frameIndex >= 0 && static_cast<std::size_t>(c._frameIndex) < _components.size() &&
        _components[static_cast<std::size_t>(c._frameIndex)] == &c) {
        _components[static_cast<std::size_t>(c._frameIndex)] = nullptr;
        ++_holes;
    }
    c._frameIndex = -1;
    for (int k = 0; k < 2; ++k) {
        const int at = c._stepIndex[k];
        if (at >= 0 && static_cast<std::size_t>(at) < _steppers[k].size() &&
            _steppers[k][static_cast<std::size_t>(at)].Target == &c) {
            _steppers[k][static_cast<std::size_t>(at)] = {nullptr, -1, false};
            ++_holes;
        }
        c._stepIndex[k] = -1;
    }
}

void Engine::EnableComponent(Component& c) {
    if (c._enabledNow) return;
    c._enabledNow = true;
    RefreshSteps(c);
    if (!c._started) _pendingFirstFrame.emplace_back(&c);
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    if (!c._enabledNow) return;
    c._enabledNow = false;
    RefreshSteps(c);
    c.OnDisable();
}

void Engine::ActivateTree(SceneObject& root) {
    VisitTree(root, [&](SceneObject& o) {
        if (!o.ActiveInHierarchy() || o._destroyPending) return;
        // Walked by index, since OnCreate or OnEnable may add components to this object. The
        // activity tests are repeated because an earlier component may have switched the object
        // off.
        for (std::size_t i = 0; i < o._components.size(); ++i) {
            Component& c = *o._components[i];
            if (c._destroyPending || !o.ActiveInHierarchy()) continue;
            if (!c._created) {
                c._created = true;
                c.OnCreate();
            }
            if (c._enabled && o.ActiveInHierarchy()) EnableComponent(c);
        }
    });
}

void Engine::ActiveChanged(SceneObject& object, bool wasActive) {
    bool now = object.ActiveInHierarchy();
    if (now == wasActive) return;
    if (now) {
        ActivateTree(object);
    } else {
        // Routines stop now, so that switching the object back on within the frame does not revive them.
        VisitTree(object, [&](SceneObject& o) {
            for (std::size_t i = 0; i < o._components.size(); ++i) {
                DisableComponent(*o._components[i]);
                if (_routines) _routines->StopAll(*o._components[i]);
            }
        });
    }
    const auto systems = SystemsSnapshot();
    for (auto* s : *systems) s->OnObjectActiveChanged(object);
}

void Engine::ComponentEnabledChanged(Component& c) {
    // On an inactive object only the flag changes; ActivateTree reads it when the object comes on.
    if (!c._object || !c._object->ActiveInHierarchy() || c._destroyPending) return;
    if (c._enabled) {
        if (!c._created) {
            c._created = true;
            c.OnCreate();
        }
        EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

// ---- Single instances

bool Engine::RegisterInstance(std::type_index type, Component& component) {
    // Entries are not removed when an instance dies. One whose handle is empty or whose component
    // or object awaits destruction gives way to the newcomer, and registering the same component
    // again succeeds.
    auto it = _instances.find(type);
    if (it != _instances.end() && it->second && it->second.Get() != &component &&
        !it->second->IsDestroyPending() && !it->second->Object().IsDestroyPending())
        return false;
    _instances[type] = Handle<Component>(&component);
    return true;
}

Component* Engine::FindInstance(std::type_index type) const {
    auto it = _instances.find(type);
    if (it == _instances.end()) return nullptr;
    Component* c = it->second.Get();
    return c && !c->IsDestroyPending() ? c : nullptr;
}

// ---- Notices

template <class F>
void Engine::ForEachActiveComponent(F&& f) {
    std::vector<Handle<Component>> targets;
    for (Component* c : _components)
        if (c && c->IsActiveAndEnabled()) targets.emplace_back(c);
    for (auto& h : targets)
        if (Component* c = h.Get()) f(*c);
}

void Engine::NotifyPause(bool paused) {
    LogRoute::Scope logScope(_logRoute);
    ForEachActiveComponent([&](Component& c) { c.OnAppPause(paused); });
}
void Engine::NotifyFocus(bool focused) {
    LogRoute::Scope logScope(_logRoute);
    ForEachActiveComponent([&](Component& c) { c.OnAppFocus(focused); });
}
void Engine::NotifyQuit() {
    LogRoute::Scope logScope(_logRoute);
    ForEachActiveComponent([&](Component& c) { c.OnAppQuit(); });
}

// ---- Destruction

void Engine::RequestDestroy(SceneObject& object, float delay) {
    if (object._destroyPending || object.IsTemplate()) return;
    if (delay > 0) {
        _delayedDestroy.push_back({Handle<SceneObject>(&object), _time.Time + delay});
        return;
    }
    VisitFixedTree(object, [](SceneObject& o) { o._destroyPending = true; });
    _destroyQueue.emplace_back(&object);
}

void Engine::RequestDestroy(Component& component) {
    if (component._destroyPending) return;
    component._destroyPending = true;
    RefreshSteps(component);
    _componentDestroyQueue.emplace_back(&component);
}

void Engine::DestroyNow(SceneObject& root) {
    // Destruction steps may add objects under the dying tree; those go with it, after their own
    // steps. Components are walked by index: a step may add a component to its own object.
    // The lists are the engine's, kept between destructions; a destruction step that flushes
    // destruction itself gets lists of its own.
    DestroyScratch local;
    DestroyScratch& scratch = _destroyScratch.InUse ? local : _destroyScratch;
    scratch.InUse = true;
    std::vector<SceneObject*>& seen = scratch.Seen;  // sorted
    std::vector<SceneObject*>& fresh = scratch.Fresh;
    seen.clear();
    for (int round = 0; round < 100; ++round) {
        fresh.clear();
        VisitFixedTree(root, [&](SceneObject& o) {
            if (!std::binary_search(seen.begin(), seen.end(), &o)) fresh.push_back(&o);
        });
        if (fresh.empty()) break;
        seen.insert(seen.end(), fresh.begin(), fresh.end());
        std::sort(seen.begin(), seen.end());
        for (auto* o : fresh) o->_destroyPending = true;
        for (auto* o : fresh)
            for (std::size_t i = 0; i < o->_components.size(); ++i) DisableComponent(*o->_components[i]);
        for (auto* o : fresh)
            for (std::size_t i = 0; i < o->_components.size(); ++i) o->_components[i]->OnDestroyed();
        for (auto* o : fresh) {
            const auto systems = SystemsSnapshot();
            for (auto* s : *systems) s->OnObjectDestroyed(*o);
        }
    }
    std::vector<SceneObject*>& tree = scratch.Tree;
    tree.clear();
    VisitFixedTree(root, [&](SceneObject& o) { tree.push_back(&o); });
    // Children first, so that each erase finds its object without children.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        for (auto& c : (*it)->_components) ComponentDetached(*c);
        _scene.Erase(**it);
    }
    seen.clear();
    fresh.clear();
    tree.clear();
    scratch.InUse = false;
}

void Engine::FlushDestroyed() {
    LogRoute::Scope logScope(_logRoute);
    // Destruction steps may destroy more; keep going until nothing is queued.
    for (int round = 0; round < 1000 && (!_destroyQueue.empty() || !_componentDestroyQueue.empty());
         ++round) {
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& h : components) {
            Component* c = h.Get();
            if (!c) continue;
            DisableComponent(*c);
            c->OnDestroyed();
            ComponentDetached(*c);
            auto& list = c->_object->_components;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& h : objects)
            if (SceneObject* o = h.Get()) DestroyNow(*o);
    }
    // A null slot costs a frame one flag read: the lists are compacted only when the holes
    // reach a quarter of them, so that a frame in which a few bullets go does not move them all.
    if (_holes > 0 && _holes * 4 >= _components.size() + 64) CompactSteppers();
}

void Engine::CompactSteppers() {
    _holes = 0;
    std::erase(_components, nullptr);
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->_frameIndex = static_cast<int>(i);
    for (int k = 0; k < 2; ++k) {
        auto& list = _steppers[k];
        std::erase_if(list, [](const Stepper& s) { return s.Target == nullptr && s.Expiry < 0; });
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].Target) list[i].Target->_stepIndex[k] = static_cast<int>(i);
            else _expiries[static_cast<std::size_t>(list[i].Expiry)].Step = static_cast<std::uint32_t>(i);
        }
    }
}

// ---- Scenes

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    SceneRegistry()[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

int Engine::SceneCount() { return static_cast<int>(SceneRegistry().size()); }

std::vector<std::string> Engine::SceneNames() {
    std::vector<std::string> names;
    for (const auto& [index, entry] : SceneRegistry()) names.push_back(entry.Name);
    return names;
}

std::string Engine::ActiveSceneName() const {
    auto it = SceneRegistry().find(_activeScene);
    return it == SceneRegistry().end() ? std::string() : it->second.Name;
}

bool Engine::LoadScene(int buildIndex, bool nextFrame) {
    LogRoute::Scope logScope(_logRoute);
    if (!SceneRegistry().count(buildIndex)) {
        Log::Warning("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    if (!_inFrame && !nextFrame) {
        PerformSceneLoad(buildIndex);
        return true;
    }
    _pendingLoad = buildIndex;
    _pendingLoadFrames = nextFrame && _inFrame ? 1 : 0;
    return true;
}

bool Engine::LoadScene(const std::string& name, bool nextFrame) {
    LogRoute::Scope logScope(_logRoute);
    for (auto& [index, entry] : SceneRegistry())
        if (entry.Name == name) return LoadScene(index, nextFrame);
    Log::Warning("no scene named \"" + name + "\"");
    return false;
}

void Engine::PerformSceneLoad(int index) {
    LogRoute::Scope logScope(_logRoute);
    for (auto* root : _scene.Roots())
        if (!root->SurvivesSceneLoads()) RequestDestroy(*root, 0);
    bool wasInFrame = _inFrame;
    _inFrame = false;
    FlushDestroyed();
    _activeScene = index;
    SceneRegistry().at(index).Builder(*this);
    _inFrame = wasInFrame;
}

}  // namespace boltsquad
