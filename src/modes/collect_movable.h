#pragma once
// The vocabulary of the collecting mode: the kinds of goods, the goods items themselves, what
// carries them (ICarrier) and what can be carried (IMovable).
#include <cstdint>

#include <glm/vec3.hpp>

#include "core/enum_names.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/animator.h"

namespace boltsquad {

// One bit per kind of goods; there is no value 1.
enum class MovableID : std::int32_t {
    none = 0,
    lemone = 2,
    food = 4,
    cash = 8,
    apple = 16,
    waterMellon = 32,
    sheets = 64,
    steak = 128,
    coal = 256,
};

enum class CarrierType : std::int32_t { unknown = 0, player = 1, worker = 2, buyer = 3 };

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::MovableID, {boltsquad::MovableID::none, "none"},
                     {boltsquad::MovableID::lemone, "lemone"}, {boltsquad::MovableID::food, "food"},
                     {boltsquad::MovableID::cash, "cash"}, {boltsquad::MovableID::apple, "apple"},
                     {boltsquad::MovableID::waterMellon, "waterMellon"},
                     {boltsquad::MovableID::sheets, "sheets"}, {boltsquad::MovableID::steak, "steak"},
                     {boltsquad::MovableID::coal, "coal"});
BOLTSQUAD_ENUM_NAMES(boltsquad::CarrierType, {boltsquad::CarrierType::unknown, "unknown"},
                     {boltsquad::CarrierType::player, "player"}, {boltsquad::CarrierType::worker, "worker"},
                     {boltsquad::CarrierType::buyer, "buyer"});

namespace boltsquad {

// What a carrier can hold.
class IMovable {
public:
    virtual ~IMovable() = default;
    virtual bool IsAttached() const = 0;
    virtual void SetIsAttached(bool attached) = 0;
};

// A goods item lying on the field or held by a carrier. Its IsAttached is the IMovable flag (held
// by a carrier); it hides the component's own, which tells whether it is on an object and which
// the engine asks of it as a Component. Code of this mode that means the latter says
// Component::IsAttached.
class MovableObject : public ComponentOf<MovableObject>, public IMovable {
public:
    MovableObject() = default;
    explicit MovableObject(boltsquad::MovableID id) : _movableID(id) {}

    boltsquad::MovableID _movableID = boltsquad::MovableID::none;
    std::int32_t _cost = 1;
    Handle<Animator> _animator;  // plays the item's appear animation
    bool _isAttached = false;

    boltsquad::MovableID MovableID() const { return _movableID; }
    std::int32_t Cost() const { return _cost; }
    bool IsAttached() const override { return _isAttached; }
    void SetIsAttached(bool attached) override { _isAttached = attached; }

    // Plays the appear animation ("Rescale").
    void Init();
    // Carriers call these when they take and let go of the item; they change nothing.
    void Attach() {}
    void Disattach() {}
};

// Anything that carries goods: the walking character, and the workers and buyers of other
// scenes. Implemented by components, so that a carrier can be held by a handle.
class ICarrier {
public:
    virtual ~ICarrier() = default;
    virtual boltsquad::CarrierType CarrierType() const = 0;
    // The kind of goods the carrier wants.
    virtual MovableID Dream() const = 0;
    // Whether it can take one more item.
    virtual bool CheckCarrierCapacity() const = 0;
    // Hands it an item; true when it took it.
    virtual bool SetMovableObject(MovableObject& obj) = 0;
    // Takes an item out: the last one taken, or the last one of a kind; null when there is none.
    virtual MovableObject* GetMovableObject() = 0;
    virtual MovableObject* GetMovableObject(MovableID movableID) = 0;
    virtual SceneObject& GetTransform() = 0;
    virtual void SetDestination(glm::vec3 position) = 0;
    virtual void GoTo(glm::vec3 position) = 0;
};

}  // namespace boltsquad
