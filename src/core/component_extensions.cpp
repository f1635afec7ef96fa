#include "core/component_extensions.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace boltsquad {

namespace {

// Lives in the routine's frame from the start of the wait. While the action has not started,
// leaving the frame (the routine disposed) writes the line, but only when the owner lives on:
// an owner destroyed (its object removed, the scene loaded anew, the game shut down) takes its
// actions with it on purpose, while one that stopped its routines or was deactivated never ran
// an action it asked for. A routine disposed before it was ever started never built its guard,
// so it logs nothing.
class NotYetRunGuard {
public:
    NotYetRunGuard(Component& owner, std::string line) : _owner(&owner), _line(std::move(line)) {}
    NotYetRunGuard(const NotYetRunGuard&) = delete;
    NotYetRunGuard& operator=(const NotYetRunGuard&) = delete;
    ~NotYetRunGuard() {
        if (NotYetRun && OwnerLivesOn()) Log::Info(_line);
    }
    bool NotYetRun = true;

private:
    bool OwnerLivesOn() const {
        const Component* owner = _owner.Get();
        if (!owner || owner->IsDestroyPending() || !owner->IsAttached() || owner->Object().IsDestroyPending())
            return false;
        const Engine* engine = owner->Object().Store().Owner();
        return engine && !engine->ShuttingDown();
    }

    Handle<Component> _owner;
    std::string _line;
};

// `Wait` is the wait's kind (WaitSeconds or WaitUnscaledSeconds). One wait for both, chosen by
// type rather than by a branch between two awaits, which the browser build's compiler cannot
// compile.
template <class Wait>
Routine RunAfter(Component& owner, std::function<void()> action, Wait wait, std::string line) {
    NotYetRunGuard guard(owner, std::move(line));
    co_await wait;
    // Cleared before the call: an exception from the action is the action's failure, not a
    // routine that could not start.
    guard.NotYetRun = false;
    action();
}

}  // namespace

Routine ComponentExtensions::DoAfterSeconds(Component& owner, std::function<void()> action, float seconds) {
    return RunAfter(owner, std::move(action), WaitSeconds{seconds}, "action cant start");
}

Routine ComponentExtensions::DoAfterSeconds(Component& owner, std::function<void()> action, float seconds,
                                            std::string nameOfClass) {
    return RunAfter(owner, std::move(action), WaitSeconds{seconds}, nameOfClass + " action cant start");
}

Routine ComponentExtensions::DoAfterUnscaledSeconds(Component& owner, std::function<void()> action,
                                                    float seconds, std::string nameOfClass) {
    return RunAfter(owner, std::move(action), WaitUnscaledSeconds{seconds},
                    nameOfClass + " action cant start");
}

}  // namespace boltsquad
