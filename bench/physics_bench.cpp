/*
 * Times physics steps and ray casts on generated scenes, and does the same work with Bullet when
 * BOLTSQUAD_HAVE_BULLET is defined. The scene functions return plain data drawn from fixed seeds;
 * Build turns that data into engine objects and BulletWorld turns it into Bullet objects, so both
 * sides work on the same shapes. Setup runs before each loop over the benchmark state, which
 * leaves only the loop body in the timing. The hit and contact counters are read after the loop
 * and show whether the two sides found similar amounts of work.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

#ifdef BOLTSQUAD_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace boltsquad {
namespace {

// ---- Scenes shared by our physics and the comparison library

struct ShapeSpec {
    ColliderShape Kind;
    glm::vec3 Position;
    glm::quat Rotation;
    glm::vec3 Size;  // box: edge lengths; sphere: x = radius; capsule: x = radius, y = height along y
    bool Trigger;
};

struct Mover {
    // Build and BulletWorld both add one object per shape in the order of Shapes, so the same
    // index also finds the mover's object there. Skipping or reordering shapes in either would
    // give velocities to the wrong objects.
    int Index;  // into the scene's shapes
    glm::vec3 Velocity;
};

struct SceneSpec {
    std::vector<ShapeSpec> Shapes;
    std::vector<Mover> Movers;
};

// 300 boxes and capsules standing in an arena 60 x 6 x 60, and 2,000 small trigger spheres flying
// through it at 4 to 12 units per second, turning back every 100 steps so that they stay inside.
SceneSpec TriggerScene() {
    // The fixed seed makes each call within one build return the same scene, which is what lets
    // separate benchmarks be compared. Adding, removing or reordering draws changes everything
    // drawn after them.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-30, 30), y(0, 6), unit(-1, 1), size(0.5f, 2.5f), speed(4, 12);
    SceneSpec scene;
    for (int i = 0; i < 300; ++i) {
        glm::quat r = glm::angleAxis(unit(random) * 3.14f, glm::vec3(0, 1, 0));
        // Capsule radius and height are drawn separately: the radius runs from 0.15 to 0.75 and
        // the height from 1 to 5, so a height can be less than twice its radius.
        if (i % 2 == 0)
            scene.Shapes.push_back({ColliderShape::Box,
                                    {x(random), y(random), x(random)},
                                    r,
                                    {size(random), size(random), size(random)},
                                    false});
        else
            scene.Shapes.push_back({ColliderShape::Capsule,
                                    {x(random), y(random), x(random)},
                                    r,
                                    {0.3f * size(random), 2 * size(random), 0},
                                    false});
    }
    for (int i = 0; i < 2000; ++i) {
        // The index is the size of Shapes before the sphere is pushed below, so the first mover
        // gets 300, right after the solids. Pushing the sphere first would make each index one too
        // high. The factor 0.2 on y keeps most flights close to level.
        scene.Movers.push_back(
            {static_cast<int>(scene.Shapes.size()),
             glm::normalize(glm::vec3(unit(random), 0.2f * unit(random), unit(random))) * speed(random)});
        scene.Shapes.push_back({ColliderShape::Sphere,
                                {x(random), y(random), x(random)},
                                glm::quat(1, 0, 0, 0),
                                {0.2f, 0, 0},
                                true});
    }
    return scene;
}

// 500 boxes, spheres and capsules, turned every way, in a cube of side 100.
SceneSpec RayScene() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> p(-50, 50), unit(-1, 1), size(0.5f, 3.0f);
    SceneSpec scene;
    for (int i = 0; i < 500; ++i) {
        // The small offset gives a usable axis even if all three draws are zero, since a zero
        // vector cannot be normalized.
        glm::vec3 axis =
            glm::normalize(glm::vec3(unit(random), unit(random), unit(random)) + glm::vec3(0, 0.01f, 0));
        glm::quat r = glm::angleAxis(unit(random) * 3.14f, axis);
        glm::vec3 at{p(random), p(random), p(random)};
        // Over 500 shapes this gives 167 boxes, 167 spheres and 166 capsules.
        switch (i % 3) {
            case 0:
                scene.Shapes.push_back(
                    {ColliderShape::Box, at, r, {size(random), size(random), size(random)}, false});
                break;
            case 1:
                // The draw serves as a diameter, so radii run from 0.25 to 1.5.
                scene.Shapes.push_back({ColliderShape::Sphere, at, r, {size(random) * 0.5f, 0, 0}, false});
                break;
            default:
                scene.Shapes.push_back(
                    {ColliderShape::Capsule, at, r, {size(random) * 0.3f, size(random) * 2, 0}, false});
                break;
        }
    }
    return scene;
}

struct Ray {
    glm::vec3 Origin, Direction;
};

// Origins fill the same cube as RayScene, and directions have unit length, which CastBulletRays
// relies on to place its end points. The seed is fixed, so equal counts give equal rays on both
// sides.
std::vector<Ray> Rays(int count) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> p(-50, 50), unit(-1, 1);
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i)
        rays.push_back(
            {{p(random), p(random), p(random)},
             glm::normalize(glm::vec3(unit(random), unit(random), unit(random)) + glm::vec3(1e-3f))});
    return rays;
}

// The cube of RayScene has a diagonal of about 173, so 1000 reaches past its shapes from any
// origin inside it.
constexpr float RayLength = 1000;  // longer than the scene: the comparison library needs an end point
// At 0.02 s per step this is 2 s of flight, so the fastest spheres, at 12 units per second, cover
// about 24 units between turns.
constexpr int TurnEvery = 100;

// ---- Ours

std::vector<SceneObject*> Build(Engine& engine, const SceneSpec& spec) {
    // Holds one object per shape in the order of the spec, so that Mover::Index can select from
    // it. The pointers do not own the objects.
    std::vector<SceneObject*> objects;
    for (const ShapeSpec& s : spec.Shapes) {
        SceneObject& o = CreateObject(engine, "shape");
        o.SetPositionAndRotation(s.Position, s.Rotation);
        // Each case must set this, because it is dereferenced after the switch; a new shape kind
        // needs its own case here.
        Collider* c = nullptr;
        switch (s.Kind) {
            case ColliderShape::Box: {
                auto& b = o.AddComponent<BoxCollider>();
                b.Size = s.Size;
                c = &b;
                break;
            }
            case ColliderShape::Sphere: {
                auto& b = o.AddComponent<SphereCollider>();
                b.Radius = s.Size.x;
                c = &b;
                break;
            }
            case ColliderShape::Capsule: {
                auto& b = o.AddComponent<CapsuleCollider>();
                b.Radius = s.Size.x;
                b.Height = s.Size.y;
                c = &b;
                break;
            }
        }
        c->IsTrigger = s.Trigger;
        objects.push_back(&o);
    }
    return objects;
}

// The trigger scene with a body on every mover, moving at its velocity.
std::vector<RigidBody*> BuildMovingTriggerScene(Engine& engine) {
    SceneSpec spec = TriggerScene();
    auto objects = Build(engine, spec);
    std::vector<RigidBody*> bodies;
    for (const Mover& m : spec.Movers) {
        // Only movers get a body; the boxes and capsules stay bare colliders.
        auto& body = objects[static_cast<std::size_t>(m.Index)]->AddComponent<RigidBody>();
        body.Velocity = m.Velocity;
        bodies.push_back(&body);
    }
    return bodies;
}

// One physics step (bodies move, shapes sync, contacts found and delivered) of the trigger scene.
void BM_PhysicsStep2000Triggers(benchmark::State& state) {
    Engine engine;
    std::vector<RigidBody*> bodies = BuildMovingTriggerScene(engine);
    auto& world = engine.System<PhysicsWorld>();
    int steps = 0;
    for (auto _ : state) {
        // The count is raised first, so the first turn comes before step 100. The turn is part of
        // the timed work, as it is in the Bullet version.
        if (++steps % TurnEvery == 0)
            for (auto* b : bodies) b->Velocity = -b->Velocity;
        world.OnPhysicsStep(0.02f);
    }
    state.counters["contacts"] = world.ContactCount();
}
BENCHMARK(BM_PhysicsStep2000Triggers)->Unit(benchmark::kMicrosecond);

// The same as a whole engine frame holding one physics step (adds the frame's own sync).
void BM_FrameWith2000Triggers(benchmark::State& state) {
    Engine engine;
    std::vector<RigidBody*> bodies = BuildMovingTriggerScene(engine);
    int steps = 0;
    for (auto _ : state) {
        if (++steps % TurnEvery == 0)
            for (auto* b : bodies) b->Velocity = -b->Velocity;
        engine.Step(0.02f);
    }
}
BENCHMARK(BM_FrameWith2000Triggers)->Unit(benchmark::kMicrosecond);

// Casts the whole batch of rays during its frame step, as game code does.
class RayBatch : public ComponentOf<RayBatch> {
public:
    // Not owned. It must be set before the first frame, as OnFrame dereferences it unchecked, and
    // the vector must last as long as frames are run.
    const std::vector<Ray>* Batch = nullptr;
    int Hits = 0;
    void OnFrame() override {
        // Starting again each frame makes the counter the hits of one frame rather than a sum over
        // all iterations.
        Hits = 0;
        RaycastHit hit;
        for (const Ray& r : *Batch) Hits += Physics::Raycast(EngineOf(*this), r.Origin, r.Direction, hit);
    }
};

// 10,000 nearest-hit ray casts against 500 colliders, in one frame (the frame's sync included).
void BM_10000RaycastsAgainst500Colliders(benchmark::State& state) {
    Engine engine;
    Build(engine, RayScene());
    std::vector<Ray> rays = Rays(10000);
    auto& batch = CreateObject(engine, "rays").AddComponent<RayBatch>();
    batch.Batch = &rays;
    Time::SetTimeScale(engine, 0);  // no physics steps: the frame runs the casts only
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["hits"] = batch.Hits;
}
BENCHMARK(BM_10000RaycastsAgainst500Colliders)->Unit(benchmark::kMicrosecond);

// 10,000 ray casts in the trigger scene (the triggers are skipped, the 300 solids are hit).
void BM_10000RaycastsIn2000TriggerScene(benchmark::State& state) {
    Engine engine;
    // The movers' velocities are not used here: without bodies the spheres stay where they were
    // placed.
    Build(engine, TriggerScene());
    std::vector<Ray> rays = Rays(10000);
    // Shrinks the origins from the cube to the arena's width: 50 becomes 30 in x and z, and 3 in
    // y. Directions are untouched and keep unit length. The Bullet version must use the same
    // factors for its hits to be comparable.
    for (Ray& r : rays) r.Origin *= glm::vec3(0.6f, 0.06f, 0.6f);
    auto& batch = CreateObject(engine, "rays").AddComponent<RayBatch>();
    batch.Batch = &rays;
    Time::SetTimeScale(engine, 0);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["hits"] = batch.Hits;
}
BENCHMARK(BM_10000RaycastsIn2000TriggerScene)->Unit(benchmark::kMicrosecond);

#ifdef BOLTSQUAD_HAVE_BULLET
// ---- The comparison library on the same scenes

btVector3 Bt(glm::vec3 v) { return {v.x, v.y, v.z}; }

// World keeps pointers to the configuration, dispatcher and broadphase, so those must be declared
// before it, to be built earlier and destroyed later.
struct BulletWorld {
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btCollisionWorld World{&Dispatcher, &Broadphase, &Configuration};
    std::vector<std::unique_ptr<btCollisionShape>> Shapes;
    std::vector<std::unique_ptr<btCollisionObject>> Objects;

    explicit BulletWorld(const SceneSpec& spec, bool moving) {
        std::vector<bool> moves(spec.Shapes.size(), false);
        // With moving false, even the movers are added as static objects, which suits the ray
        // casts, where nothing moves.
        for (const Mover& m : spec.Movers) moves[static_cast<std::size_t>(m.Index)] = moving;
        for (std::size_t i = 0; i < spec.Shapes.size(); ++i) {
            const ShapeSpec& s = spec.Shapes[i];
            switch (s.Kind) {
                case ColliderShape::Box:
                    // Bullet takes half extents, whereas Size holds full edge lengths.
                    Shapes.push_back(std::make_unique<btBoxShape>(Bt(s.Size * 0.5f)));
                    break;
                case ColliderShape::Sphere:
                    Shapes.push_back(std::make_unique<btSphereShape>(s.Size.x));
                    break;
                case ColliderShape::Capsule:
                    // Bullet's capsule height leaves out the round caps, while Size.y includes
                    // them: radius 0.6 and height 2 give 0.8. Radius 0.72 and height 1.2 would
                    // give -0.24, which is clamped to 0 and leaves a sphere.
                    Shapes.push_back(
                        std::make_unique<btCapsuleShape>(s.Size.x, std::max(0.0f, s.Size.y - 2 * s.Size.x)));
                    break;
            }
            auto o = std::make_unique<btCollisionObject>();
            // The object stores only a raw pointer; Shapes owns the shape, and growing that vector
            // does not move the shape itself.
            o->setCollisionShape(Shapes.back().get());
            // btQuaternion takes w last, whereas the glm::quat constructor takes it first.
            o->setWorldTransform(btTransform(
                btQuaternion(s.Rotation.x, s.Rotation.y, s.Rotation.z, s.Rotation.w), Bt(s.Position)));
            // SolidClosestHit later reads this flag to tell triggers from solids.
            if (s.Trigger)
                o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            if (moves[i]) {
                World.addCollisionObject(o.get());
            } else {
                o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
                // Static objects accept every group but their own, so no pairs are formed among
                // them, while moving spheres and rays, which use the default group, still meet
                // them.
                World.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            }
            Objects.push_back(std::move(o));
        }
    }
    ~BulletWorld() {
        // Objects is declared after World and so is destroyed first; removing the objects here
        // keeps World from being left with pointers to freed ones.
        for (auto& o : Objects) World.removeCollisionObject(o.get());
    }
};

// Moves the spheres as our bodies do, then finds the overlapping pairs and their contact points.
void BM_Bullet_PhysicsStep2000Triggers(benchmark::State& state) {
    SceneSpec spec = TriggerScene();
    BulletWorld bullet(spec, true);
    std::vector<Mover> movers = spec.Movers;
    int steps = 0;
    int touching = 0;
    for (auto _ : state) {
        if (++steps % TurnEvery == 0)
            for (auto& m : movers) m.Velocity = -m.Velocity;
        for (const Mover& m : movers) {
            btCollisionObject& o = *bullet.Objects[static_cast<std::size_t>(m.Index)];
            btTransform t = o.getWorldTransform();
            // A btCollisionWorld only detects collisions and does not move anything, so positions
            // are advanced by hand, with the same 0.02 s step as ours: 10 units per second gives
            // 0.2 units.
            t.setOrigin(t.getOrigin() + Bt(m.Velocity * 0.02f));
            o.setWorldTransform(t);
        }
        // This also refreshes the bounding boxes from the new transforms before it looks for
        // pairs.
        bullet.World.performDiscreteCollisionDetection();
        touching = 0;
        // A manifold can exist for a pair whose bounding boxes overlap but whose shapes do not
        // touch, so only those with contact points count, each as one however many points it has.
        int manifolds = bullet.Dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i)
            touching += bullet.Dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    }
    state.counters["contacts"] = touching;
}
BENCHMARK(BM_Bullet_PhysicsStep2000Triggers)->Unit(benchmark::kMicrosecond);

// The nearest hit that skips trigger objects, as our ray casts do by default.
struct SolidClosestHit : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // Refusing a trigger here drops it before its shape is tested, so it can neither hide a solid
    // behind it nor count as a hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
               ClosestRayResultCallback::needsCollision(proxy);
    }
};

void CastBulletRays(benchmark::State& state, const SceneSpec& spec, const std::vector<Ray>& rays) {
    BulletWorld bullet(spec, false);
    // Brings the bounding boxes up to date outside the timed loop; nothing moves afterwards, so
    // the loop measures casting alone.
    bullet.World.updateAabbs();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& r : rays) {
            btVector3 from = Bt(r.Origin), to = Bt(r.Origin + r.Direction * RayLength);
            // Each ray needs a fresh callback, because it remembers the closest hit so far; a
            // reused one would carry the previous ray's hit over.
            SolidClosestHit result(from, to);
            bullet.World.rayTest(from, to, result);
            hits += result.hasHit();
        }
    }
    state.counters["hits"] = hits;
}

// Uses the same scene, ray count and seeds as our own version, so the two hit counters can be set
// side by side.
void BM_Bullet_10000RaycastsAgainst500Colliders(benchmark::State& state) {
    CastBulletRays(state, RayScene(), Rays(10000));
}
BENCHMARK(BM_Bullet_10000RaycastsAgainst500Colliders)->Unit(benchmark::kMicrosecond);

void BM_Bullet_10000RaycastsIn2000TriggerScene(benchmark::State& state) {
    SceneSpec spec = TriggerScene();
    std::vector<Ray> rays = Rays(10000);
    for (Ray& r : rays) r.Origin *= glm::vec3(0.6f, 0.06f, 0.6f);
    CastBulletRays(state, spec, rays);
}
BENCHMARK(BM_Bullet_10000RaycastsIn2000TriggerScene)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace boltsquad
