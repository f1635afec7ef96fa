#pragma once
// Weak handles to things the scene can destroy (scene objects, components, materials).
// The target owns a LifeToken; the token outlives it and is cleared when it goes, so a
// handle reads as none from then on instead of dangling.
#include <memory>
#include <type_traits>

namespace boltsquad {

struct LifeToken {
    void* Target = nullptr;
};

// Base of everything a Handle can point at. Copies get a token of their own.
class HandleTarget {
public:
    HandleTarget() : _token(std::make_shared<LifeToken>(LifeToken{this})) {}
    HandleTarget(const HandleTarget&) : HandleTarget() {}
    HandleTarget& operator=(const HandleTarget&) { return *this; }
    virtual ~HandleTarget() { _token->Target = nullptr; }

    const std::shared_ptr<LifeToken>& Token() const { return _token; }

private:
    std::shared_ptr<LifeToken> _token;
};

// Maps the tokens of a copied template's objects and components to those of the copies.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    // The copy's token for an original's token, or null when the original is outside the copied tree.
    virtual const std::shared_ptr<LifeToken>* Find(const LifeToken* original) const = 0;
};

namespace detail {
// Handles copied while a template is being copied register here, so that the copy can
// point them at the copied targets once the whole tree exists.
using RemapFn = void (*)(void* handle, const CloneMap& map);
extern thread_local int CopyDepth;
void RegisterCopiedHandle(void* handle, RemapFn remap);
void UnregisterCopiedHandle(void* handle);
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            _token = static_cast<const HandleTarget*>(target)->Token();
            _object = target;
        }
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : _token(other.RawToken()), _object(other.Get()) {}

    Handle(const Handle& other) : _token(other._token), _object(other._object) { OnCopied(); }
    Handle(Handle&& other) noexcept : _token(std::move(other._token)), _object(other._object) { OnCopied(); }
    Handle& operator=(const Handle& other) {
        _token = other._token;
        _object = other._object;
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept {
        _token = std::move(other._token);
        _object = other._object;
        return *this;
    }
    ~Handle() {
        if (detail::CopyDepth > 0) detail::UnregisterCopiedHandle(this);
    }

    // The target, or null once it is gone.
    T* Get() const { return _token && _token->Target ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        _token.reset();
        _object = nullptr;
    }

    const std::shared_ptr<LifeToken>& RawToken() const { return _token; }
    // Used when a template copy re-points a handle at the copied target.
    void Repoint(const std::shared_ptr<LifeToken>& token) {
        _token = token;
        _object = token ? static_cast<T*>(static_cast<HandleTarget*>(token->Target)) : nullptr;
    }

private:
    void OnCopied() {
        if (detail::CopyDepth > 0 && _token)
            detail::RegisterCopiedHandle(this, [](void* self, const CloneMap& map) {
                auto* h = static_cast<Handle*>(self);
                if (!h->_token) return;
                if (auto* copy = map.Find(h->_token.get())) h->Repoint(*copy);
            });
    }

    std::shared_ptr<LifeToken> _token;
    T* _object = nullptr;
};

}  // namespace boltsquad
