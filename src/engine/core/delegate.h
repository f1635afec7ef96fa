#pragma once
// A callable with an identity, so that it can be removed again: two delegates are the
// same when they call the same function on the same object. Member functions bound to
// an object and free functions carry their identity; a lambda gets one from an explicit
// key (usually the owning object and a tag).
#include <cstring>
#include <functional>
#include <utility>

namespace boltsquad {

struct DelegateId {
    const void* Object = nullptr;
    unsigned char Function[2 * sizeof(void*)] = {};

    bool operator==(const DelegateId& other) const {
        return Object == other.Object && std::memcmp(Function, other.Function, sizeof(Function)) == 0;
    }
};

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // obj->*method
    template <class C, class M>
    static Delegate Bind(C* object, M method) {
        Delegate d;
        d._id.Object = object;
        static_assert(sizeof(M) <= sizeof(d._id.Function));
        std::memcpy(d._id.Function, &method, sizeof(M));
        d._call = [object, method](Args... args) -> R {
            return (object->*method)(std::forward<Args>(args)...);
        };
        return d;
    }

    // A free function; its address is its identity.
    static Delegate Function(R (*function)(Args...)) {
        Delegate d;
        std::memcpy(d._id.Function, &function, sizeof(function));
        d._call = function;
        return d;
    }

    // Any callable, with an identity chosen by the caller: (owner, tag) should name it uniquely.
    template <class F>
    static Delegate Keyed(const void* owner, const void* tag, F&& callable) {
        Delegate d;
        d._id.Object = owner;
        std::memcpy(d._id.Function, &tag, sizeof(tag));
        d._call = std::forward<F>(callable);
        return d;
    }

    R operator()(Args... args) const { return _call(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(_call); }
    const DelegateId& Id() const { return _id; }
    bool SameAs(const Delegate& other) const { return _id == other._id; }

private:
    DelegateId _id;
    std::function<R(Args...)> _call;
};

}  // namespace boltsquad
