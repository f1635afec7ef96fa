#pragma once
// Routines: frame-stepped coroutines owned by a component.
//
//   Routine Blink(Light& light) {
//       co_await WaitSeconds{0.5f};   // scaled seconds; a time scale of 0 freezes the wait
//       co_await WaitUnscaledSeconds{0.4f};  // real seconds, counted also while the game is paused
//       light.Toggle();
//       co_await NextFrame{};
//   }
//   component.StartRoutine(Blink(light));
//
// A started routine runs at once up to its first wait, then is resumed by the engine between
// frames. It is disposed, unfinished, when its owner is destroyed or its owner's object is
// deactivated; locals' destructors run then, which is how an owner learns of it.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's standard library has the early form only, which the compiler takes too.
#include <experimental/coroutine>
#endif
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace boltsquad {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

class Component;

class Routine {
public:
    enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame };

    struct promise_type {
        WaitKind Wait = WaitKind::None;
        double Remaining = 0;
        std::exception_ptr Error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };
    using HandleType = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : _h(h) {}
    Routine(Routine&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Dispose();
            _h = std::exchange(other._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Dispose(); }

    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return !_h || _h.done(); }
    // Routines cannot start over; this always throws std::logic_error("not supported").
    [[noreturn]] void Reset();
    void Dispose() {
        if (_h) std::exchange(_h, {}).destroy();
    }
    HandleType Release() { return std::exchange(_h, {}); }

private:
    HandleType _h;
};

struct WaitSeconds {
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept {
        h.promise().Wait = Routine::WaitKind::Seconds;
        h.promise().Remaining = Seconds;
    }
    void await_resume() const noexcept {}
};

// Counts unscaled time: what must end while the game is paused (time scale 0) waits this way.
struct WaitUnscaledSeconds {
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept {
        h.promise().Wait = Routine::WaitKind::UnscaledSeconds;
        h.promise().Remaining = Seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept {
        h.promise().Wait = Routine::WaitKind::NextFrame;
    }
    void await_resume() const noexcept {}
};

// The engine's list of running routines and repeating calls.
class RoutineRunner {
public:
    ~RoutineRunner();
    void Start(Component& owner, Routine&& routine);
    void StopAll(const Component& owner);
    // Resumes every routine whose wait is over; `scaledDt` advances the second waits and
    // `unscaledDt` the unscaled ones.
    void Advance(float scaledDt, std::int64_t frame, float unscaledDt);
    // Disposes routines whose owner is gone or inactive.
    void DisposeOrphans();
    std::size_t Count() const { return _routines.size(); }

    void AddRepeating(Component& owner, const void* tag, std::function<void()> call, float delay,
                      float interval);
    void CancelRepeating(const Component& owner);
    bool HasRepeating(const Component& owner) const;
    void AdvanceRepeating(float scaledDt, std::int64_t frame);

private:
    struct Running {
        Handle<Component> Owner;
        const Component* OwnerId;
        Routine::HandleType Coroutine;
        std::int64_t StartFrame;
    };
    struct Repeating {
        Handle<Component> Owner;
        const Component* OwnerId;
        const void* Tag;
        std::function<void()> Call;
        double UntilNext;
        float Interval;
        std::int64_t StartFrame = 0;
        bool Cancelled = false;
    };
    static bool OwnerRunnable(const Handle<Component>& owner);
    void Resume(Running& r);

    std::vector<Running> _routines;
    std::vector<Running> _started;  // started during the current advance
    std::vector<std::shared_ptr<Repeating>> _repeating;
    bool _advancing = false;
    std::int64_t _frame = 0;
};

}  // namespace boltsquad
