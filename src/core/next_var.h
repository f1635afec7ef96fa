#pragma once
// An observable value: a box around one T that runs three chains of handlers when the value
// changes. A before-change handler may replace the proposed value, a change handler sees the
// old and the new value while the old one is still stored, and an after-change handler sees
// the stored new value. SetAsSilent lets one assignment through without any handler.
//
// "No observable value" is a null pointer: the conversion and the + and - operators take
// `NextVar<T>*` for that reason and answer 0 or null for it.
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"

namespace boltsquad {

class BaseVariable {
public:
    virtual ~BaseVariable() = default;
    virtual std::string ToString() const = 0;

    // When set, the next assignment of a different value stores it without calling any handler.
    bool SetAsSilent = false;
};

// An ordered list of handlers; the same handler may stand in it more than once. Handlers are
// the same when they call the same function on the same object (Delegate identity).
template <class Signature>
class HandlerChain {
public:
    using Handler = Delegate<Signature>;

    void Add(const Handler& handler) { _handlers.push_back(handler); }
    // Removes the last occurrence; a handler that is not there changes nothing.
    void Remove(const Handler& handler) {
        for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
            if (it->SameAs(handler)) {
                _handlers.erase(std::next(it).base());
                return;
            }
        }
    }
    HandlerChain& operator+=(const Handler& handler) {
        Add(handler);
        return *this;
    }
    HandlerChain& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    bool Empty() const { return _handlers.empty(); }
    std::size_t Count() const { return _handlers.size(); }
    std::size_t Occurrences(const Handler& handler) const {
        return static_cast<std::size_t>(std::count_if(_handlers.begin(), _handlers.end(),
                                                      [&](const Handler& h) { return h.SameAs(handler); }));
    }
    // A copy of the handlers: an invocation runs the chain as it stood when it began, so handlers
    // that add or remove handlers affect the next invocation only.
    std::vector<Handler> Snapshot() const { return _handlers; }

private:
    std::vector<Handler> _handlers;
};

namespace detail {
template <class T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        // NaN equals NaN, so assigning NaN twice is no change; 0 == -0 already holds.
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}
std::string NumberText(int value);
std::string NumberText(float value);
std::string NumberText(double value);
// The text of NumberText made with printf, for standard libraries whose to_chars lacks
// floating point (finite values only).
std::string PrintedNumberText(float value);
std::string PrintedNumberText(double value);
}  // namespace detail

template <class T>
class NextVar : public BaseVariable {
public:
    using BeforeHandler = Delegate<T(T oldValue, T newValue)>;
    using ChangeHandler = Delegate<void(T oldValue, T newValue)>;
    using AfterHandler = Delegate<void(T newValue)>;

    HandlerChain<T(T, T)> BeforeChange;
    HandlerChain<void(T, T)> OnChange;
    HandlerChain<void(T)> AfterChange;

    NextVar() = default;
    explicit NextVar(T value) : val(value) {}
    NextVar(T value, const BeforeHandler& before) : val(value) { BeforeChange.Add(before); }
    NextVar(T value, const ChangeHandler& onChange) : val(value) { OnChange.Add(onChange); }
    NextVar(T value, const AfterHandler& after) : val(value) { AfterChange.Add(after); }
    NextVar(T value, const BeforeHandler& before, const ChangeHandler& onChange) : val(value) {
        BeforeChange.Add(before);
        OnChange.Add(onChange);
    }
    NextVar(T value, const BeforeHandler& before, const AfterHandler& after) : val(value) {
        BeforeChange.Add(before);
        AfterChange.Add(after);
    }
    NextVar(T value, const AfterHandler& after, const ChangeHandler& onChange) : val(value) {
        AfterChange.Add(after);
        OnChange.Add(onChange);
    }
    NextVar(T value, const BeforeHandler& before, const ChangeHandler& onChange, const AfterHandler& after)
        : val(value) {
        BeforeChange.Add(before);
        OnChange.Add(onChange);
        AfterChange.Add(after);
    }

    T Value() const { return val; }

    // The assignment. The equality test looks at the proposed value, not at what the before-change
    // handlers make of it. Every handler of one assignment sees the same old and new value: an
    // assignment made by a handler waits until the current one has run all its chains, then runs
    // its own (with the value of that moment). A handler's exception stops the assignment where it
    // is, and drops the assignments waiting behind it: from a before-change or change handler `val`
    // keeps the old value; from an after-change handler `val` holds the new one and the later
    // after-change handlers do not run.
    void SetValue(T value) {
        if (_assigning) {
            _waiting.push_back(value);
            return;
        }
        _assigning = true;
        try {
            Assign(value);
            for (std::size_t next = 0; next < _waiting.size(); ++next) Assign(_waiting[next]);
        } catch (...) {
            _assigning = false;
            _waiting.clear();
            throw;
        }
        _assigning = false;
        _waiting.clear();
    }
    NextVar& operator=(T value) {
        SetValue(value);
        return *this;
    }

    operator T() const { return val; }
    // The value of an observable value, or 0 when there is none.
    static T ValueOf(const NextVar* variable) { return variable ? variable->val : T{}; }

    NextVar& operator+=(const BeforeHandler& h) {
        BeforeChange.Add(h);
        return *this;
    }
    NextVar& operator+=(const ChangeHandler& h) {
        OnChange.Add(h);
        return *this;
    }
    NextVar& operator+=(const AfterHandler& h) {
        AfterChange.Add(h);
        return *this;
    }
    NextVar& operator-=(const BeforeHandler& h) {
        BeforeChange.Remove(h);
        return *this;
    }
    NextVar& operator-=(const ChangeHandler& h) {
        OnChange.Remove(h);
        return *this;
    }
    NextVar& operator-=(const AfterHandler& h) {
        AfterChange.Remove(h);
        return *this;
    }

    // Appends the handler; with executeNow, then calls that one handler at once: a before-change
    // or change handler with (val, val), its result ignored; an after-change handler with (val).
    void AddAction(const BeforeHandler& h, bool executeNow) {
        BeforeChange.Add(h);
        if (executeNow) (void)h(val, val);
    }
    void AddAction(const ChangeHandler& h, bool executeNow) {
        OnChange.Add(h);
        if (executeNow) h(val, val);
    }
    void AddAction(const AfterHandler& h, bool executeNow) {
        AfterChange.Add(h);
        if (executeNow) h(val);
    }
    // Appends each in order and calls none.
    void AddAction(const std::vector<BeforeHandler>& hs) {
        for (const auto& h : hs) BeforeChange.Add(h);
    }
    void AddAction(const std::vector<ChangeHandler>& hs) {
        for (const auto& h : hs) OnChange.Add(h);
    }
    void AddAction(const std::vector<AfterHandler>& hs) {
        for (const auto& h : hs) AfterChange.Add(h);
    }
    // Removes each in order, the last occurrence of each as the subtraction does.
    void RemoveAction(const std::vector<BeforeHandler>& hs) {
        for (const auto& h : hs) BeforeChange.Remove(h);
    }
    void RemoveAction(const std::vector<ChangeHandler>& hs) {
        for (const auto& h : hs) OnChange.Remove(h);
    }
    void RemoveAction(const std::vector<AfterHandler>& hs) {
        for (const auto& h : hs) AfterChange.Remove(h);
    }

    std::string ToString() const override { return detail::NumberText(val); }

protected:
    T val{};

private:
    void Assign(T value) {
        if (detail::SameValue(value, val)) return;
        if (SetAsSilent) {
            val = value;
            SetAsSilent = false;
            return;
        }
        const T old = val;
        if (!BeforeChange.Empty()) {
            const T proposed = value;
            for (const auto& handler : BeforeChange.Snapshot()) value = handler(old, proposed);
        }
        for (const auto& handler : OnChange.Snapshot()) handler(old, value);
        val = value;
        for (const auto& handler : AfterChange.Snapshot()) handler(value);
    }

    bool _assigning = false;
    std::vector<T> _waiting;  // assignments made by handlers, in order
};

// Adds a handler to the chain of its kind and answers the same observable value; with none,
// answers none and adds nothing.
template <class T>
NextVar<T>* operator+(NextVar<T>* variable, const typename NextVar<T>::BeforeHandler& h) {
    return variable ? &(*variable += h) : nullptr;
}
template <class T>
NextVar<T>* operator+(NextVar<T>* variable, const typename NextVar<T>::ChangeHandler& h) {
    return variable ? &(*variable += h) : nullptr;
}
template <class T>
NextVar<T>* operator+(NextVar<T>* variable, const typename NextVar<T>::AfterHandler& h) {
    return variable ? &(*variable += h) : nullptr;
}
// Removes the last occurrence of the handler from the chain of its kind; with none, answers none.
template <class T>
NextVar<T>* operator-(NextVar<T>* variable, const typename NextVar<T>::BeforeHandler& h) {
    return variable ? &(*variable -= h) : nullptr;
}
template <class T>
NextVar<T>* operator-(NextVar<T>* variable, const typename NextVar<T>::ChangeHandler& h) {
    return variable ? &(*variable -= h) : nullptr;
}
template <class T>
NextVar<T>* operator-(NextVar<T>* variable, const typename NextVar<T>::AfterHandler& h) {
    return variable ? &(*variable -= h) : nullptr;
}

// The named float form.
class NextFloat : public NextVar<float> {
public:
    NextFloat() = default;
    explicit NextFloat(float value) : NextVar<float>(value) {}
    using NextVar<float>::operator=;

    static float ValueOf(const NextFloat* variable) { return variable ? variable->val : 0.0f; }
    std::string ToString() const override;
};

}  // namespace boltsquad
