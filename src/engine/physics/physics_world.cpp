/*
 * Tracks enabled colliders and bodies, finds trigger contacts in each physics step and answers ray
 * and sphere queries. A registered collider has two numbers: a slot that stays fixed, used by
 * contacts, events and trees, and a dense index into the packed arrays, which can change when
 * another collider leaves. A step moves bodies, syncs shapes, compares contacts with the previous
 * step's and delivers the events. Handlers may unregister colliders during delivery, so the
 * resulting ends are queued and flushed afterwards. Queries bring their trees up to date, then
 * test the exact shapes.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/physics_geometry.h"
#include "engine/physics/rigid_body.h"

namespace boltsquad {

namespace {
// Orders the two numbers first, so a pair has one key whichever side comes first: slots 5 and 2
// both ways give 2 in the upper half and 5 in the lower.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return static_cast<std::uint64_t>(a) << 32 | b;
}
// Low means the smaller number of the pair, which sits in the upper 32 bits; sorting keys thus
// sorts by the smaller slot first.
std::uint32_t KeyLow(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
std::uint32_t KeyHigh(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xFFFFFFFFu); }
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
    std::fill(std::begin(_layerMatrix), std::end(_layerMatrix), AllLayers);
}

// ---- Registration

void PhysicsWorld::Register(Collider& collider) {
    if (collider.InPhysics()) return;
    std::uint32_t slot;
    // Reuses the slot freed last before growing the array. The slot's generation was raised when
    // it was freed, so events recorded for the former owner do not match the new one.
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[slot];
    s.Owner = &collider;
    s.Dense = static_cast<int>(_proxies.size());
    collider._slot.Index = static_cast<int>(slot);
    BroadPhaseProxy proxy;
    proxy.Slot = slot;
    _proxies.push_back(proxy);
    _shapes.emplace_back();
    _made.emplace_back();
    // Needs the owner, the dense index and the new array entries in place, since it reads the
    // collider back through them. The Made entry stays invalid, so the next sync computes the
    // shape once more.
    RefreshProxy(s.Dense);
    TreeOf(collider.IsTrigger).Rebuild = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (!collider.InPhysics()) return;
    const auto slot = static_cast<std::uint32_t>(collider._slot.Index);
    Slot& s = _slots[slot];
    // The collider's contacts end now; the other sides hear it as soon as no delivery is running.
    // Most colliders leave touching nothing (a bullet that flew out of the field): the count
    // spares them the walk over the contacts.
    if (s.Contacts > 0)
        std::erase_if(_contacts, [&](std::uint64_t key) {
            std::uint32_t a = KeyLow(key), b = KeyHigh(key);
            if (a != slot && b != slot) return false;
            std::uint32_t other = a == slot ? b : a;
            // Only the other side's count drops here; the leaving slot's own count is zeroed once
            // after the walk.
            --_slots[other].Contacts;
            if (BeginPending(key)) return true;  // never begun for its components, so it does not end
            // Takes the generation before it is raised below, and both pointers now, because the
            // leaving slot loses its owner before the event is delivered.
            _ended.push_back({&collider, _slots[other].Owner, slot, other, s.Generation,
                              _slots[other].Generation, ContactKind::End});
            return true;
        });
    s.Contacts = 0;
    // Asks the proxy's flag and not collider.IsTrigger: the flag may have been flipped since the
    // last sync, and the proxy still tells which tree holds the slot.
    TreeOf(_proxies[static_cast<std::size_t>(s.Dense)].Trigger).Rebuild = true;
    // Swap-remove from the dense arrays (the trees keep slots, which stay).
    int dense = s.Dense;
    // With three colliders, removing dense index 0 moves entry 2 to index 0 and points that
    // collider's slot at 0. All three arrays must move together, or shapes and boxes would belong
    // to the wrong collider.
    int last = static_cast<int>(_proxies.size()) - 1;
    if (dense != last) {
        _proxies[static_cast<std::size_t>(dense)] = _proxies[static_cast<std::size_t>(last)];
        _shapes[static_cast<std::size_t>(dense)] = _shapes[static_cast<std::size_t>(last)];
        _made[static_cast<std::size_t>(dense)] = _made[static_cast<std::size_t>(last)];
        _slots[_proxies[static_cast<std::size_t>(dense)].Slot].Dense = dense;
    }
    _proxies.pop_back();
    _shapes.pop_back();
    _made.pop_back();
    s.Owner = nullptr;
    s.Dense = -1;
    // Makes every event still queued for this registration fail Alive, even if the slot is taken
    // again before the event's turn comes.
    ++s.Generation;
    _freeSlots.push_back(slot);
    collider._slot.Index = -1;
    // A collider destroyed on its own is deleted before its object's destruction would flush.
    SceneObject& o = collider.Object();
    // When the whole object is going inactive or being destroyed, the ends stay queued until
    // OnObjectActiveChanged or OnObjectDestroyed flushes them. When only the collider leaves, they
    // are flushed here.
    if ((o.ActiveInHierarchy() && !o.IsDestroyPending()) || collider.IsDestroyPending()) FlushEnded();
}

void PhysicsWorld::Register(RigidBody& body) {
    if (body._slot.Index >= 0) return;
    body._slot.Index = static_cast<int>(_bodies.size());
    _bodies.push_back(&body);
}

void PhysicsWorld::Unregister(RigidBody& body) {
    int index = body._slot.Index;
    if (index < 0) return;
    // Moves the last body into the gap. If the body is itself the last, it is briefly given its
    // own index again, so its index must be set to -1 after this and not before.
    RigidBody* moved = _bodies.back();
    _bodies[static_cast<std::size_t>(index)] = moved;
    moved->_slot.Index = index;
    _bodies.pop_back();
    body._slot.Index = -1;
}

// ---- Sync

void PhysicsWorld::RefreshProxy(int dense) {
    BroadPhaseProxy& p = _proxies[static_cast<std::size_t>(dense)];
    const Collider& c = *_slots[p.Slot].Owner;
    WorldShape& shape = _shapes[static_cast<std::size_t>(dense)];
    shape = c.ComputeWorldShape();
    p.Box = shape.ComputeBounds();
    p.Object = &c.Object();
    p.Layer = static_cast<std::uint8_t>(c.Object().Layer());
    const bool outside = !InsideTheWorld(p.Box);
    // Compared before the proxy's flags are overwritten. A flipped trigger flag takes the collider
    // out of one tree and into the other, so both are rebuilt.
    if (p.Trigger != c.IsTrigger || p.Outside != outside) _solidTree.Rebuild = _triggerTree.Rebuild = true;
    p.Trigger = c.IsTrigger;
    p.Outside = outside;
}

bool PhysicsWorld::RefreshIfChanged(int dense) {
    const auto at = static_cast<std::size_t>(dense);
    const Collider& c = *_slots[_proxies[at].Slot].Owner;
    const SceneObject& o = c.Object();
    // Gathers everything the shape and proxy depend on. A new input to ComputeWorldShape must show
    // up in the object's version or in Settings(), or a change to it would leave the old shape in
    // use.
    Made now{o.WorldVersion(), true, c.IsTrigger, o.Layer(), c.Settings()};
    Made& made = _made[at];
    if (made.Valid && made.Version == now.Version && made.Trigger == now.Trigger && made.Layer == now.Layer &&
        made.Settings == now.Settings)
        return false;
    RefreshProxy(dense);
    made = now;
    return true;
}

void PhysicsWorld::SyncTransforms() {
    for (std::size_t i = 0; i < _proxies.size(); ++i) RefreshIfChanged(static_cast<int>(i));
    // Only marks the trees; the cost of updating them falls on the next query that needs one, so a
    // step without queries pays nothing for them.
    _solidTree.Stale = _triggerTree.Stale = true;
}

void PhysicsWorld::SyncIfNeeded() {
    // Within a frame the query uses the shapes of the last sync, so repeated casts do not walk
    // over all colliders each time.
    if (!_engine.InFrame()) SyncTransforms();
}

void PhysicsWorld::EnsureTree(QueryTree& tree, bool triggers) {
    if (!tree.Stale && !tree.Rebuild) return;
    tree.Stale = false;
    constexpr int RefitsPerBuild = 30;
    // Members unchanged, so boxes are refitted in place. After a build the counter allows 29
    // refits; the 30th stale update builds anew, so that a tree whose members have moved far apart
    // is regrouped.
    if (!tree.Rebuild && ++tree.Refits < RefitsPerBuild) {
        tree.Tree.Refit([&](int slot) -> const Bounds& {
            // The tree holds slots, so the box is found through the slot's current dense index.
            // Each slot in it is still registered, because a departure sets Rebuild and skips this
            // path.
            return _proxies[static_cast<std::size_t>(_slots[static_cast<std::size_t>(slot)].Dense)].Box;
        });
        return;
    }
    tree.Rebuild = false;
    tree.Refits = 0;
    _members.clear();
    _memberBoxes.clear();
    // Proxies outside the world's limits are left out, so no query finds them until they come back
    // inside, which triggers a rebuild.
    for (const BroadPhaseProxy& p : _proxies)
        if (p.Trigger == triggers && !p.Outside) {
            _members.push_back(static_cast<int>(p.Slot));
            _memberBoxes.push_back(p.Box);
        }
    tree.Tree.Build(_members, _memberBoxes);
}

void PhysicsWorld::EnsureTrees(QueryTriggers triggers) {
    EnsureTree(_solidTree, false);
    // A query that ignores triggers leaves the trigger tree's flags set, so the work is still done
    // when a later query wants triggers.
    if (triggers == QueryTriggers::Collide) EnsureTree(_triggerTree, true);
}

template <class Visitor>
void PhysicsWorld::CastThroughTrees(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    QueryTriggers triggers, Visitor&& visit) {
    float limit = maxDistance;
    auto dense = [&](int slot) { return _slots[static_cast<std::size_t>(slot)].Dense; };
    // The visitor returns the distance that still matters, and it carries over to the second tree:
    // a solid hit at 4 means the triggers are searched only up to 4. RaycastAll returns the limit
    // unchanged and so sees everything.
    _solidTree.Tree.Raycast(origin, direction, limit,
                            [&](int slot, float l) { return limit = visit(dense(slot), l); });
    if (triggers == QueryTriggers::Collide)
        _triggerTree.Tree.Raycast(origin, direction, limit,
                                  [&](int slot, float l) { return visit(dense(slot), l); });
}

void PhysicsWorld::OnFrameBegin() {
    FlushEnded();
    SyncTransforms();
}

// ---- The step

void PhysicsWorld::OnPhysicsStep(float dt) {
    // Ends left from before the step go out first, so handlers hear them before any begin of this
    // step.
    FlushEnded();
    // A body's step may disable another body; iterate over a copy of the list's handles.
    // The copy is kept between steps, so that a step allocates nothing.
    _bodiesPass.assign(_bodies.begin(), _bodies.end());
    for (auto& h : _bodiesPass)
        if (RigidBody* b = h.Get(); b && b->_slot.Index >= 0) b->Integrate(dt, _gravity);
    _bodiesPass.clear();
    // Must follow the integration, so that contacts are judged at the positions the bodies have
    // just reached.
    SyncTransforms();
    FindContacts();
    Dispatch(_events);
}

void PhysicsWorld::FindContacts() {
    _candidates.clear();
    _sweep.FindPairs(_proxies, _layerMatrix, _candidates);
    _newContacts.clear();
    for (std::uint64_t pair : _candidates) {
        // Candidate pairs hold dense indices, packed like contact keys. They are turned into slots
        // below, because contacts outlive the step while dense indices may shift.
        std::uint32_t i = KeyLow(pair), j = KeyHigh(pair);
        if (ShapesOverlap(_shapes[i], _shapes[j]))
            _newContacts.push_back(PairKey(_proxies[i].Slot, _proxies[j].Slot));
    }
    // The merge below and the binary search in InContact both need sorted keys without repeats.
    std::sort(_newContacts.begin(), _newContacts.end());
    _newContacts.erase(std::unique(_newContacts.begin(), _newContacts.end()), _newContacts.end());

    // Compare with the last step: ends, then begins, then stays.
    _events.clear();
    // Both owners exist here: Unregister removes a leaving collider's keys from the old contacts,
    // and the new ones come from current proxies.
    auto event = [&](std::uint64_t key, ContactKind kind) {
        std::uint32_t a = KeyLow(key), b = KeyHigh(key);
        _events.push_back(
            {_slots[a].Owner, _slots[b].Owner, a, b, _slots[a].Generation, _slots[b].Generation, kind});
    };
    std::size_t i = 0, j = 0;
    // Walks both sorted lists together. With old keys 3 and 7 and new keys 7 and 9, key 3 ends, 7
    // stays and 9 begins.
    while (i < _contacts.size() || j < _newContacts.size()) {
        if (j == _newContacts.size() || (i < _contacts.size() && _contacts[i] < _newContacts[j])) {
            event(_contacts[i++], ContactKind::End);
        } else if (i == _contacts.size() || _newContacts[j] < _contacts[i]) {
            event(_newContacts[j++], ContactKind::Begin);
        } else {
            event(_newContacts[j++], ContactKind::Stay);
            ++i;
        }
    }
    // Sorts by the enum's order, End before Begin before Stay; being stable, it keeps events of
    // one kind in key order, so delivery order is repeatable.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const ContactEvent& a, const ContactEvent& b) { return a.Kind < b.Kind; });
    // After the swap _newContacts holds the previous step's pairs, so their counts are taken off
    // and those of the current pairs added.
    _contacts.swap(_newContacts);
    for (std::uint64_t key : _newContacts) {
        --_slots[KeyLow(key)].Contacts;
        --_slots[KeyHigh(key)].Contacts;
    }
    for (std::uint64_t key : _contacts) {
        ++_slots[KeyLow(key)].Contacts;
        ++_slots[KeyHigh(key)].Contacts;
    }
}

bool PhysicsWorld::Alive(std::uint32_t slot, std::uint32_t generation) const {
    return slot < _slots.size() && _slots[slot].Owner && _slots[slot].Generation == generation;
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, ContactKind kind) {
    SceneObject& o = self.Object();
    if (!o.ActiveInHierarchy()) return;
    // Components added by a handler are in the list by index; they hear the next contact.
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        // Checked per component at its turn, since an earlier handler in this loop may have
        // disabled it.
        if (!c->IsActiveAndEnabled()) continue;
        switch (kind) {
            case ContactKind::Begin: c->OnTriggerBegin(other); break;
            case ContactKind::Stay: c->OnTriggerStay(other); break;
            case ContactKind::End: c->OnTriggerEnd(other); break;
        }
    }
}

// Tells whether the pair's begin is still waiting behind the event being delivered. Unregister
// then drops the contact without an end, and Dispatch drops the begin through Alive.
bool PhysicsWorld::BeginPending(std::uint64_t key) const {
    if (!_dispatching) return false;
    for (std::size_t i = _cursor + 1; i < _delivering.size(); ++i)
        if (_delivering[i].Kind == ContactKind::Begin &&
            PairKey(_delivering[i].SlotA, _delivering[i].SlotB) == key)
            return true;
    return false;
}

void PhysicsWorld::Dispatch(std::vector<ContactEvent>& events) {
    // A handler that leads back here must not start a second delivery, which would disturb the
    // list and cursor in use.
    if (_dispatching) return;
    _dispatching = true;
    // Handlers may disable colliders (their contacts then end, queued in _ended) or enable new
    // ones; a begin or stay whose collider has left since the step is dropped.
    _delivering.swap(events);
    for (_cursor = 0; _cursor < _delivering.size(); ++_cursor) {
        const ContactEvent e = _delivering[_cursor];
        if (!Alive(e.SlotA, e.GenerationA) || !Alive(e.SlotB, e.GenerationB)) continue;
        Deliver(*e.A, *e.B, e.Kind);
        // Asked again because the first side's handler may have removed either collider; the end
        // queued by Unregister then takes over.
        if (!Alive(e.SlotA, e.GenerationA) || !Alive(e.SlotB, e.GenerationB)) continue;
        Deliver(*e.B, *e.A, e.Kind);
    }
    _delivering.clear();
    events.swap(_delivering);  // keep the capacity for the next step
    _dispatching = false;
    // Comes after the flag is cleared, as FlushEnded returns at once while a delivery is running.
    FlushEnded();
}

void PhysicsWorld::FlushEnded() {
    if (_dispatching) return;
    _dispatching = true;
    // Ended contacts name colliders that have left the world; their components still exist
    // (destruction deletes objects only after OnObjectDestroyed).
    for (int round = 0; round < 100 && !_ended.empty(); ++round) {
        std::vector<ContactEvent> batch;
        // Emptying the queue into a local batch lets handlers add to _ended without disturbing the
        // loop.
        batch.swap(_ended);
        for (const ContactEvent& e : batch) {
            Deliver(*e.A, *e.B, ContactKind::End);
            Deliver(*e.B, *e.A, ContactKind::End);
        }
    }
    _dispatching = false;
}

void PhysicsWorld::OnObjectDestroyed(SceneObject&) { FlushEnded(); }
void PhysicsWorld::OnObjectActiveChanged(SceneObject&) { FlushEnded(); }

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    if (!a.InPhysics() || !b.InPhysics()) return false;
    auto key = PairKey(static_cast<std::uint32_t>(a._slot.Index), static_cast<std::uint32_t>(b._slot.Index));
    // Unregister erases keys without reordering the rest, so the list stays sorted between steps.
    return std::binary_search(_contacts.begin(), _contacts.end(), key);
}

// ---- Layers

void PhysicsWorld::SetLayerCollision(int a, int b, bool touch) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warning("layer collision " + std::to_string(a) + " / " + std::to_string(b) +
                     " refused: layers are 0 to 31");
        return;
    }
    auto set = [&](int x, int y) {
        // Called for both orders to keep the matrix symmetric: refusing 2 and 5 clears bit 5 in
        // row 2 and bit 2 in row 5. Pairs already in contact end at the next step, when they are
        // no longer candidates.
        if (touch) _layerMatrix[x] |= 1u << y;
        else _layerMatrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::LayersTouch(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (_layerMatrix[a] >> b) & 1u;
}

// ---- Queries

namespace {
bool PrepareRay(glm::vec3& direction, float maxDistance) {
    // Written as a negation so that NaN fails too; infinity passes.
    if (!(maxDistance >= 0)) return false;
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    // Makes ray distances world units: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    direction /= len;
    return true;
}
}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
    if (!PrepareRay(direction, maxDistance)) return false;
    SyncIfNeeded();
    EnsureTrees(triggers);
    int best = -1;
    glm::vec3 bestNormal(0);
    float bestDistance = maxDistance;
    CastThroughTrees(origin, direction, maxDistance, triggers, [&](int dense, float limit) {
        const BroadPhaseProxy& p = _proxies[static_cast<std::size_t>(dense)];
        if (!((layerMask >> p.Layer) & 1u)) return limit;
        float t;
        glm::vec3 n;
        if (RayHitsShape(_shapes[static_cast<std::size_t>(dense)], origin, direction, limit, t, n) &&
            (best < 0 || t < bestDistance)) {
            best = dense;
            bestDistance = t;
            bestNormal = n;
            return t;
        }
        return limit;
    });
    // On a miss the caller's hit is left untouched.
    if (best < 0) return false;
    Collider* c = _slots[_proxies[static_cast<std::size_t>(best)].Slot].Owner;
    hit.HitCollider = c;
    hit.Object = &c->Object();
    hit.Distance = bestDistance;
    hit.Point = origin + direction * bestDistance;
    hit.Normal = bestNormal;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    if (!PrepareRay(direction, maxDistance)) return hits;
    SyncIfNeeded();
    EnsureTrees(triggers);
    CastThroughTrees(origin, direction, maxDistance, triggers, [&](int dense, float limit) {
        const BroadPhaseProxy& p = _proxies[static_cast<std::size_t>(dense)];
        if (!((layerMask >> p.Layer) & 1u)) return limit;
        float t;
        glm::vec3 n;
        if (RayHitsShape(_shapes[static_cast<std::size_t>(dense)], origin, direction, limit, t, n)) {
            Collider* c = _slots[p.Slot].Owner;
            hits.push_back({c, &c->Object(), origin + direction * t, n, t});
        }
        return limit;
    });
    // The trees report hits in no useful order. Hits at equal distance may come out in either
    // order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> found;
    // Refuses negative and NaN radii; zero is allowed and probes a single point.
    if (!(radius >= 0)) return found;
    SyncIfNeeded();
    EnsureTrees(triggers);
    WorldShape probe;
    probe.Kind = ColliderShape::Sphere;
    probe.Center = center;
    probe.Radius = radius;
    auto visit = [&](int dense) {
        const BroadPhaseProxy& p = _proxies[static_cast<std::size_t>(dense)];
        if (!((layerMask >> p.Layer) & 1u)) return;
        // The tree compares boxes only. A sphere of radius 0.1 at (0.9, 0.9, 0) meets the box of a
        // unit-radius probe at the origin, but lies about 1.27 away, beyond 1.1, and is rejected
        // here.
        if (ShapesOverlap(probe, _shapes[static_cast<std::size_t>(dense)]))
            found.push_back(_slots[p.Slot].Owner);
    };
    auto visitSlot = [&](int slot) { visit(_slots[static_cast<std::size_t>(slot)].Dense); };
    _solidTree.Tree.Query(probe.ComputeBounds(), visitSlot);
    if (triggers == QueryTriggers::Collide) _triggerTree.Tree.Query(probe.ComputeBounds(), visitSlot);
    return found;
}

}  // namespace boltsquad
