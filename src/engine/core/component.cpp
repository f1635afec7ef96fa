/*
 * Routes a component's requests about enabling, routines and repeating calls to the engine that
 * owns its object's store. Without such an engine a request is dropped, though SetEnabled still
 * keeps its flag.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/routine.h"

namespace boltsquad {

namespace {
Engine* OwnerEngine(const Component& c) {
    if (!c.IsAttached()) return nullptr;
    return c.Object().Store().Owner();
}
}  // namespace

Component::~Component() {
    // An index of -1 means the engine's list holds no pointer to this component; otherwise the
    // slot must be nulled before the memory goes.
    if (_frameIndex >= 0)
        if (Engine* e = OwnerEngine(*this)) e->ComponentDetached(*this);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Set first, because ComponentEnabledChanged reads the flag to choose between enabling and
    // disabling.
    _enabled = enabled;
    if (Engine* e = OwnerEngine(*this)) e->ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabledNow && _object && _object->ActiveInHierarchy() && !_destroyPending;
}

void Component::StartRoutine(Routine&& routine) {
    if (Engine* e = OwnerEngine(*this)) e->Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (Engine* e = OwnerEngine(*this)) e->Routines().StopAll(*this);
}

void Component::AddRepeating(const void* tag, std::function<void()> call, float delay, float interval) {
    if (Engine* e = OwnerEngine(*this))
        e->Routines().AddRepeating(*this, tag, std::move(call), delay, interval);
}

void Component::CancelInvoke() {
    if (Engine* e = OwnerEngine(*this)) e->Routines().CancelRepeating(*this);
}

bool Component::IsInvoking() const {
    Engine* e = OwnerEngine(*this);
    return e && e->Routines().HasRepeating(*this);
}

}  // namespace boltsquad
