#include "engine/core/routine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace boltsquad {

namespace {
// Waits that end within this much of zero count as over; frame times summed in floats drift.
constexpr double WaitEpsilon = 1e-6;

void ReportFailure(Routine::HandleType h) {
    if (!h.promise().Error) return;
    try {
        std::rethrow_exception(h.promise().Error);
    } catch (const std::exception& e) {
        Log::Warning(std::string("a routine failed: ") + e.what());
    } catch (...) {
        Log::Warning("a routine failed");
    }
}
// Waits count from the frame after the one that starts them: a routine started inside frame N
// first advances in frame N + 1; one started between frames first advances in the next frame.
std::int64_t StartFrame(const Component& owner) {
    Engine* e = owner.Object().Store().Owner();
    if (!e) return -1;
    return e->InFrame() ? e->Time().FrameCount : e->Time().FrameCount - 1;
}
}  // namespace

void Routine::Reset() { throw std::logic_error("not supported"); }

RoutineRunner::~RoutineRunner() {
    for (auto& r : _routines)
        if (r.Coroutine) r.Coroutine.destroy();
    for (auto& r : _started)
        if (r.Coroutine) r.Coroutine.destroy();
}

bool RoutineRunner::OwnerRunnable(const Handle<Component>& owner) {
    Component* c = owner.Get();
    return c && !c->IsDestroyPending() && c->Object().ActiveInHierarchy() && !c->Object().IsDestroyPending();
}

void RoutineRunner::Start(Component& owner, Routine&& routine) {
    if (!routine.Valid()) return;
    Routine::HandleType h = routine.Release();
    if (!owner.Object().ActiveInHierarchy()) {
        // Routines cannot start on an inactive object.
        Log::Warning("a routine cannot start on the inactive object " + owner.Object().Name());
        h.destroy();
        return;
    }
    std::int64_t frame = StartFrame(owner);
    Running r{Handle<Component>(&owner), &owner, h, frame};
    h.resume();
    if (h.done()) {
        ReportFailure(h);
        h.destroy();
        return;
    }
    (_advancing ? _started : _routines).push_back(r);
}

void RoutineRunner::StopAll(const Component& owner) {
    // Coroutines may be running right now (a routine can stop its own owner's routines), so they
    // are only marked here and destroyed by Advance once they are suspended.
    auto mark = [&](std::vector<Running>& list) {
        for (auto& r : list)
            if (r.OwnerId == &owner) r.OwnerId = nullptr, r.Owner.Reset();
    };
    mark(_routines);
    mark(_started);
    if (!_advancing) DisposeOrphans();
}

void RoutineRunner::DisposeOrphans() {
    auto orphan = [](Running& r) {
        if (OwnerRunnable(r.Owner)) return false;
        r.Coroutine.destroy();
        return true;
    };
    std::erase_if(_routines, orphan);
}

void RoutineRunner::Resume(Running& r) {
    r.Coroutine.promise().Wait = Routine::WaitKind::None;
    r.Coroutine.resume();
}

void RoutineRunner::Advance(float scaledDt, std::int64_t frame, float unscaledDt) {
    _advancing = true;
    _frame = frame;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        Running& r = _routines[i];
        if (!OwnerRunnable(r.Owner) || r.StartFrame == frame || r.Coroutine.done()) continue;
        auto& p = r.Coroutine.promise();
        bool due = false;
        if (p.Wait == Routine::WaitKind::NextFrame || p.Wait == Routine::WaitKind::None) {
            due = true;
        } else {
            p.Remaining -= p.Wait == Routine::WaitKind::UnscaledSeconds ? unscaledDt : scaledDt;
            due = p.Remaining <= WaitEpsilon;
        }
        if (due) Resume(r);
    }
    _advancing = false;
    std::erase_if(_routines, [](Running& r) {
        if (r.Coroutine.done()) {
            ReportFailure(r.Coroutine);
            r.Coroutine.destroy();
            return true;
        }
        if (!OwnerRunnable(r.Owner)) {
            r.Coroutine.destroy();
            return true;
        }
        return false;
    });
    for (auto& r : _started) _routines.push_back(r);
    _started.clear();
}

void RoutineRunner::AddRepeating(Component& owner, const void* tag, std::function<void()> call, float delay,
                                 float interval) {
    auto rep = std::make_shared<Repeating>();
    rep->Owner = Handle<Component>(&owner);
    rep->OwnerId = &owner;
    rep->Tag = tag;
    rep->Call = std::move(call);
    rep->UntilNext = delay;
    rep->Interval = interval;
    rep->StartFrame = StartFrame(owner);
    _repeating.push_back(rep);
}

void RoutineRunner::CancelRepeating(const Component& owner) {
    for (auto& r : _repeating)
        if (r->OwnerId == &owner) r->Cancelled = true;
}

bool RoutineRunner::HasRepeating(const Component& owner) const {
    return std::any_of(_repeating.begin(), _repeating.end(),
                       [&](auto& r) { return r->OwnerId == &owner && !r->Cancelled && r->Owner; });
}

void RoutineRunner::AdvanceRepeating(float scaledDt, std::int64_t frame) {
    // A call may add or cancel repeating calls; work on a copy of the list.
    auto list = _repeating;
    for (auto& r : list) {
        if (r->Cancelled || !r->Owner) continue;
        if (!OwnerRunnable(r->Owner) || r->StartFrame == frame) continue;
        r->UntilNext -= scaledDt;
        // Catch up when frames are longer than the interval, within reason. Without an interval
        // the call is once a frame: there is nothing to catch up, and at a time scale of 0 the
        // wait would never grow.
        const int maxCalls = r->Interval > 0 ? 64 : 1;
        for (int calls = 0; r->UntilNext <= WaitEpsilon && calls < maxCalls && !r->Cancelled; ++calls) {
            r->UntilNext += r->Interval > 0 ? r->Interval : scaledDt;
            r->Call();
            if (!r->Owner) break;
        }
        if (r->Interval <= 0 && r->UntilNext <= WaitEpsilon) r->UntilNext = 0;
    }
    std::erase_if(_repeating, [](auto& r) { return r->Cancelled || !r->Owner; });
}

}  // namespace boltsquad
