#pragma once
// The engine system behind Physics: the registered colliders and bodies, body motion, trigger
// contacts and the queries. Colliders and bodies register themselves while enabled on an active
// object; the world holds no ownership.
//
// A physics step: bodies move, every collider's shape is synced to its object, the broad phase
// finds the pairs of overlapping boxes where at least one side is a trigger and the layers touch,
// the exact shapes decide, and the contacts are compared with the previous step's: new pairs
// begin, kept pairs stay, lost pairs end. Contacts are delivered to every active, enabled
// component of the two colliders' own objects (not to a body on a parent), ends first, then
// begins, then stays. Two colliders on the same object never touch each other.
//
// A collider that is disabled, deactivated or destroyed ends its contacts at once: components
// that are still enabled on active objects (the other side, usually) get OnTriggerEnd before the
// object goes. When a whole object is deactivated or destroyed its own components are disabled
// first and so hear nothing.
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace boltsquad {

class RigidBody;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    // The engine's world (made on first use).
    static PhysicsWorld& Of(Engine& engine) { return engine.System<PhysicsWorld>(); }

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);

    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       std::uint32_t layerMask, QueryTriggers triggers);
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                         QueryTriggers triggers);

    void SetLayerCollision(int a, int b, bool touch);
    bool LayersTouch(int a, int b) const;
    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(glm::vec3 gravity) { _gravity = gravity; }

    void SyncTransforms();
    int ColliderCount() const { return static_cast<int>(_proxies.size()); }
    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    int ContactCount() const { return static_cast<int>(_contacts.size()); }
    // Whether the two colliders are in contact as of the last physics step.
    bool InContact(const Collider& a, const Collider& b) const;

    void OnFrameBegin() override;
    void OnPhysicsStep(float dt) override;
    void OnObjectDestroyed(SceneObject& object) override;
    void OnObjectActiveChanged(SceneObject& object) override;

private:
    // In the order of delivery within a step.
    enum class ContactKind : std::uint8_t { End, Begin, Stay };
    struct Slot {
        Collider* Owner = nullptr;  // null while free
        std::uint32_t Generation = 0;
        int Dense = -1;    // index into _proxies and _shapes
        int Contacts = 0;  // pairs in _contacts that name this slot
    };
    struct ContactEvent {
        Collider* A;
        Collider* B;
        std::uint32_t SlotA, SlotB;
        std::uint32_t GenerationA, GenerationB;
        ContactKind Kind;
    };

    void SyncIfNeeded();
    void RefreshProxy(int dense);
    // Refreshes the proxy when its collider moved or changed; answers whether it did.
    bool RefreshIfChanged(int dense);
    // Brings the solid tree, and with `triggers` the trigger tree, up to date for a query.
    void EnsureTrees(QueryTriggers triggers);
    template <class Visitor>
    void CastThroughTrees(glm::vec3 origin, glm::vec3 direction, float maxDistance, QueryTriggers triggers,
                          Visitor&& visit);
    void FindContacts();
    void Dispatch(std::vector<ContactEvent>& events);
    void FlushEnded();
    bool Alive(std::uint32_t slot, std::uint32_t generation) const;
    bool BeginPending(std::uint64_t key) const;
    static void Deliver(Collider& self, Collider& other, ContactKind kind);

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    // Hot data, one entry per registered collider, in the same order.
    std::vector<BroadPhaseProxy> _proxies;
    std::vector<WorldShape> _shapes;
    // What each shape was made from: a collider whose object has not moved and whose settings,
    // layer and trigger flag are the same keeps its shape and box.
    struct Made {
        std::uint32_t Version = 0;
        bool Valid = false;
        bool Trigger = false;
        int Layer = 0;
        Collider::ShapeSettings Settings;
    };
    std::vector<Made> _made;

    std::vector<RigidBody*> _bodies;
    std::vector<Handle<RigidBody>> _bodiesPass;  // the bodies of the step under way

    // Pairs in contact after the last step, as (lower slot << 32 | higher slot), sorted.
    std::vector<std::uint64_t> _contacts;
    std::vector<std::uint64_t> _newContacts;
    std::vector<std::uint64_t> _candidates;
    std::vector<ContactEvent> _events;
    // Contacts ended by a collider leaving, delivered as soon as no delivery is under way.
    std::vector<ContactEvent> _ended;
    // The step's events while they are delivered, and the one being delivered.
    std::vector<ContactEvent> _delivering;
    std::size_t _cursor = 0;
    bool _dispatching = false;

    SweepAndPrune _sweep;
    // Solid colliders and triggers in trees of their own, over the colliders' slots: most queries
    // skip triggers, so the many small trigger volumes that come and go every frame (bullets)
    // neither cost them a rebuild nor stale the solid tree. Each tree is brought up to date only
    // when a query needs it.
    struct QueryTree {
        BoundsTree Tree;
        bool Stale = true;    // boxes may have changed since the tree was made or refitted
        bool Rebuild = true;  // its colliders came, went or changed trigger flag
        int Refits = 0;
    };
    void EnsureTree(QueryTree& tree, bool triggers);
    QueryTree& TreeOf(bool trigger) { return trigger ? _triggerTree : _solidTree; }
    QueryTree _solidTree;
    QueryTree _triggerTree;
    std::vector<int> _members;
    std::vector<Bounds> _memberBoxes;

    std::uint32_t _layerMatrix[32];

    Engine& _engine;
    glm::vec3 _gravity{0, -9.81f, 0};
};

}  // namespace boltsquad
