/*
 * Places colliders in a small scene, steps the engine by one physics step per frame and compares
 * the begin, stay and end callbacks heard with the exact lines expected. Listener components
 * append to one shared record, which the fixture empties each time it reads it, so an expectation
 * covers only what happened since the last read. Events raised outside a step, such as by
 * disabling a collider, are read without stepping. Further tests cover the layer matrix and ray
 * queries, a churn of many short-lived objects whose begins and ends must balance, and exact shape
 * overlaps against a turned box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace boltsquad {
namespace {

constexpr float Step = 0.02f;  // one frame = one physics step

// One record for the whole scene, so the order of lines between objects can be checked as well as
// their content. It outlives each test.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Records "<object>:<Begin|Stay|End>:<other object>" for every contact it hears, and runs an
// optional action on a begin.
class ContactLog : public ComponentOf<ContactLog> {
public:
    // May be empty, and calling an empty std::function throws, hence the check before the call.
    std::function<void(ContactLog&, Collider&)> OnBegin;
    void OnTriggerBegin(Collider& other) override {
        // Recorded before the action runs, so the line is there even when the action destroys or
        // deactivates an object.
        Record("Begin", other);
        if (OnBegin) OnBegin(*this, other);
    }
    void OnTriggerStay(Collider& other) override { Record("Stay", other); }
    void OnTriggerEnd(Collider& other) override { Record("End", other); }

private:
    void Record(const char* kind, Collider& other) {
        Heard().push_back(Object().Name() + ":" + kind + ":" + other.Object().Name());
    }
};

using Lines = std::vector<std::string>;

class Contacts : public ::testing::Test {
protected:
    Contacts() {
        // The record is static, so lines left by an earlier test would otherwise turn up in this
        // one's first read.
        Heard().clear();
        bullet = &Ball("bullet", {0, 0, 0}, true);
        target = &Ball("target", {10, 0, 0}, false);
    }
    // Adds a sphere of default radius 0.5, so two unscaled balls touch when their centres are less
    // than 1 apart: 0.9 touches, 1.1 does not. Each ball also gets a listener.
    SceneObject& Ball(const std::string& name, glm::vec3 at, bool trigger, int layer = 0) {
        SceneObject& o = CreateObject(engine, name);
        o.SetPosition(at);
        o.SetLayer(layer);
        o.AddComponent<SphereCollider>().IsTrigger = trigger;
        o.AddComponent<ContactLog>();
        return o;
    }
    // The contacts heard during one frame (one physics step).
    Lines StepAndTake() {
        engine.Step(Step);
        return Take();
    }
    // The swap empties the shared record while handing its lines out. Called on its own, it shows
    // what was delivered without a further step.
    Lines Take() {
        Lines out;
        out.swap(Heard());
        return out;
    }
    Engine engine;
    // Neither pointer is owned, and neither may be used once its object is destroyed; tests that
    // destroy one look it up by name afterwards.
    SceneObject* bullet = nullptr;
    SceneObject* target = nullptr;
};

// Colliders placed where no number can be computed with (the largest floats, infinities, not a
// number) or sent there by a body: they touch nothing, no ray or query finds them, and the
// colliders in the world go on as before. Back in the world, one takes part again.
TEST_F(Contacts, CollidersOutOfTheWorldTouchNothingAndBreakNothing) {
    const float huge = std::numeric_limits<float>::max(), inf = std::numeric_limits<float>::infinity(),
                nan = std::numeric_limits<float>::quiet_NaN();
    const glm::vec3 places[] = {{huge, 0, 0}, {-huge, huge, 0},      {0, 0, inf},  {-inf, 0, 0},
                                {nan, 0, 0},  {3.4e38f, 0, 3.4e38f}, {2e9f, 0, 0}, {0.5f, nan, 0.5f}};
    std::vector<SceneObject*> far;
    // Even indexes become triggers and odd ones solids, so both kinds are tried.
    for (std::size_t n = 0; n < std::size(places); ++n)
        far.push_back(&Ball("far" + std::to_string(n), places[n], n % 2 == 0));
    // Starts inside the bullet and is sent out by its infinite velocity, the case where a body
    // rather than a placement takes a collider out of the world.
    Ball("flier", {0.3f, 0, 0}, true).AddComponent<RigidBody>().Velocity = {inf, 0, 0};
    target->SetPosition({0.9f, 0, 0});
    const Lines first = StepAndTake();
    // Searches for the line instead of comparing the whole list, because the flier may add lines
    // of its own in this step.
    EXPECT_NE(std::find(first.begin(), first.end(), "bullet:Begin:target"), first.end());
    for (int frame = 0; frame < 5; ++frame)
        for (const std::string& line : StepAndTake()) EXPECT_EQ(line.find("far"), std::string::npos) << line;
    // The bullet at the origin lies nearer on this ray, but it is a trigger and the default skips
    // triggers, so the solid target is the hit.
    const auto hit = Physics::Raycast(engine, {-5, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Object->Name(), "target");
    for (Collider* c : Physics::OverlapSphere(engine, {0, 0, 0}, 1e6f, ~0u, QueryTriggers::Collide))
        EXPECT_EQ(c->Object().Name().find("far"), std::string::npos) << c->Object().Name();
    // The target lies behind this ray's start, while two of the far colliders, at x = 2e9 and at
    // the largest float, lie straight ahead. An endless ray that also takes triggers must still
    // find neither.
    EXPECT_FALSE(Physics::Raycast(engine, {10, 0, 0}, {1, 0, 0}, inf, ~0u, QueryTriggers::Collide));
    // This one started at a position that was not a number. At 0.2 it is 0.7 from the target, so
    // it must begin touching, which shows that the bad position leaves nothing behind.
    far[4]->SetPosition({0.2f, 0, 0});
    const Lines back = StepAndTake();
    EXPECT_NE(std::find(back.begin(), back.end(), "far4:Begin:target"), back.end());
}

TEST_F(Contacts, BeginThenStayThenEndOnSeparation) {
    EXPECT_EQ(StepAndTake(), Lines{});
    target->SetPosition({0.9f, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Begin:target", "target:Begin:bullet"}));
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Stay:target", "target:Stay:bullet"}));
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Stay:target", "target:Stay:bullet"}));
    target->SetPosition({1.1f, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:End:target", "target:End:bullet"}));
    EXPECT_EQ(StepAndTake(), Lines{});
}

TEST_F(Contacts, ContactsCountOnlyInPhysicsSteps) {
    // Already overlapping from here on, so the first, empty read is due to the missing physics
    // step and not to distance.
    target->SetPosition({0.5f, 0, 0});
    engine.Step(0.01f);  // half a step of time: no physics step yet
    EXPECT_EQ(Take(), Lines{});
    engine.Step(0.01f);
    EXPECT_EQ(Take(), (Lines{"bullet:Begin:target", "target:Begin:bullet"}));
}

TEST_F(Contacts, MovingBodyBeginsAndEndsOnItsOwn) {
    // The quarter offset keeps the centres from ever being exactly 1 apart, where rounding would
    // decide the contact.
    bullet->SetPosition({0.25f, 0, 0});
    auto& body = bullet->AddComponent<RigidBody>();
    body.Velocity = {25, 0, 0};  // 0.5 per step; touching at x = 9.25, 9.75, 10.25 and 10.75
    Lines kinds;
    // Keeps only the kind from the bullet's lines: "bullet:" is 7 characters long, and in
    // "bullet:Begin:target" the next colon is at 12, so 5 characters are taken. Thirty steps carry
    // the bullet to 15.25, well past the end of the contact.
    for (int i = 0; i < 30; ++i)
        for (const auto& line : StepAndTake())
            if (line.starts_with("bullet:")) kinds.push_back(line.substr(7, line.find(':', 7) - 7));
    EXPECT_EQ(kinds, (Lines{"Begin", "Stay", "Stay", "Stay", "End"}));
}

TEST_F(Contacts, TwoTriggersTouchButTwoSolidsDoNot) {
    SceneObject& other = Ball("other", {0.5f, 0, 0}, true);
    SceneObject& solidA = Ball("solidA", {20, 0, 0}, false);
    SceneObject& solidB = Ball("solidB", {20.5f, 0, 0}, false);
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Begin:other", "other:Begin:bullet"}));
    auto& world = engine.System<PhysicsWorld>();
    EXPECT_TRUE(world.InContact(*bullet->GetComponent<Collider>(), *other.GetComponent<Collider>()));
    // The solids overlap, with centres 0.5 apart, yet no contact is kept for them at all; it is
    // not just that the callbacks are left out.
    EXPECT_FALSE(world.InContact(*solidA.GetComponent<Collider>(), *solidB.GetComponent<Collider>()));
}

TEST_F(Contacts, CollidersOfOneObjectNeverTouchEachOther) {
    // The box shares the sphere's centre and both are triggers, so only their common object keeps
    // them from touching.
    bullet->AddComponent<BoxCollider>().IsTrigger = true;
    EXPECT_EQ(StepAndTake(), Lines{});
}

TEST_F(Contacts, EveryEnabledComponentOfBothObjectsHears) {
    target->SetPosition({0.5f, 0, 0});
    auto& second = target->AddComponent<ContactLog>();
    auto& muted = target->AddComponent<ContactLog>();
    muted.SetEnabled(false);
    (void)second;
    // The target is heard twice, through the fixture's listener and the second one; the disabled
    // third adds nothing.
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Begin:target", "target:Begin:bullet", "target:Begin:bullet"}));
}

TEST_F(Contacts, DisablingAColliderEndsItsContactsAtOnce) {
    target->SetPosition({0.5f, 0, 0});
    StepAndTake();
    target->GetComponent<SphereCollider>()->SetEnabled(false);
    // Both objects are active, so both hear the end, before any further step.
    EXPECT_EQ(Take(), (Lines{"target:End:bullet", "bullet:End:target"}));
    EXPECT_EQ(StepAndTake(), Lines{});
    target->GetComponent<SphereCollider>()->SetEnabled(true);
    // The old contact is forgotten, so touching again is a fresh Begin and not a Stay.
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Begin:target", "target:Begin:bullet"}));
}

TEST_F(Contacts, DeactivatingAnObjectEndsItsContactsForTheOtherSide) {
    target->SetPosition({0.5f, 0, 0});
    StepAndTake();
    target->SetActive(false);
    EXPECT_EQ(Take(), Lines{"bullet:End:target"});  // the inactive side's components are off
    EXPECT_EQ(StepAndTake(), Lines{});
    target->SetActive(true);
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Begin:target", "target:Begin:bullet"}));
}

TEST_F(Contacts, DeactivatingAParentEndsTheChildsContacts) {
    SceneObject& holder = CreateObject(engine, "holder");
    target->SetParent(&holder);
    target->SetPosition({0.5f, 0, 0});
    StepAndTake();
    holder.SetActive(false);
    // Switching off the holder alone is enough: the child's contact ends at once, and only the
    // side still active hears it.
    EXPECT_EQ(Take(), Lines{"bullet:End:target"});
}

TEST_F(Contacts, DestroyedObjectEndsItsContactsBeforeItGoes) {
    target->SetPosition({0.5f, 0, 0});
    StepAndTake();
    Destroy(*target);
    // Destroyed at the frame's end: its physics step still has the contact.
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Stay:target", "target:Stay:bullet", "bullet:End:target"}));
    EXPECT_EQ(engine.Scene().FindByName("target"), nullptr);
    // No pair may remain that refers to the destroyed collider.
    EXPECT_EQ(engine.System<PhysicsWorld>().ContactCount(), 0);
    EXPECT_EQ(StepAndTake(), Lines{});
}

TEST_F(Contacts, DestroyedColliderEndsItsContactsAlsoWhenItsObjectGoesInTheSameFrame) {
    // The collider goes before its object does; its ended contacts are delivered while it exists.
    struct Case {
        const char* name;
        bool objectToo;
    };
    for (Case c : {Case{"collider alone", false}, Case{"collider and object", true}}) {
        SCOPED_TRACE(c.name);
        SceneObject& other = Ball("other", {0.5f, 0, 0}, false);
        StepAndTake();
        Destroy(*other.GetComponent<SphereCollider>());
        if (c.objectToo) Destroy(other);
        // The other object hears its own End in both cases, because its listener is still there
        // when the collider goes. When only the object is destroyed, as in the test above, that
        // line is missing.
        EXPECT_EQ(StepAndTake(),
                  (Lines{"bullet:Stay:other", "other:Stay:bullet", "other:End:bullet", "bullet:End:other"}));
        EXPECT_EQ(engine.System<PhysicsWorld>().ContactCount(), 0);
        EXPECT_EQ(StepAndTake(), Lines{});
        if (!c.objectToo) Destroy(other);
        // A frame of no length carries out the pending destruction without adding time for
        // physics. Otherwise the next round would start with two objects named "other".
        engine.Step(0);
    }
}

TEST_F(Contacts, BulletThatDestroysItselfOnBeginIsSafe) {
    bullet->GetComponent<ContactLog>()->OnBegin = [](ContactLog& self, Collider&) { Destroy(self.Object()); };
    target->SetPosition({0.5f, 0, 0});
    // Destruction waits for the frame's end, so the target still gets its Begin for the bullet.
    // Only the target, which stays, hears the End.
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Begin:target", "target:Begin:bullet", "target:End:bullet"}));
    EXPECT_EQ(engine.Scene().FindByName("bullet"), nullptr);
}

TEST_F(Contacts, HandlerThatDeactivatesTheOtherSideStopsItsDelivery) {
    // The bullet's begin switches the target off; the target also begins touching a second trigger
    // in the same step, but that begin is never delivered, so that pair does not end either.
    SceneObject& second = Ball("second", {20, 0, 0}, true);
    bullet->GetComponent<ContactLog>()->OnBegin = [](ContactLog&, Collider& other) {
        other.Object().SetActive(false);
    };
    target->SetPosition({0.5f, 0, 0});
    // Now 0.7 from the target, which it touches, and 1.2 from the bullet, which it does not.
    second.SetPosition({1.2f, 0, 0});
    // The target's own Begin for the bullet is missing too: it was already inactive when its turn
    // came.
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Begin:target", "bullet:End:target"}));
    EXPECT_EQ(StepAndTake(), Lines{});
    EXPECT_EQ(engine.System<PhysicsWorld>().ContactCount(), 0);
}

TEST_F(Contacts, LayerMatrixDecidesWhichLayersTouch) {
    EXPECT_TRUE(Physics::LayersTouch(engine, 8, 9));
    Physics::SetLayerCollision(engine, 8, 9, false);
    // Set as (8, 9) and read as (9, 8): the order of the two layers does not matter. Layer 8
    // against itself is a separate entry and stays on.
    EXPECT_FALSE(Physics::LayersTouch(engine, 9, 8));
    EXPECT_TRUE(Physics::LayersTouch(engine, 8, 8));
    bullet->SetLayer(8);
    target->SetLayer(9);
    target->SetPosition({0.5f, 0, 0});
    EXPECT_EQ(StepAndTake(), Lines{});
    target->SetLayer(8);
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:Begin:target", "target:Begin:bullet"}));
    // Switching a layer pair off also ends a contact that is already running, not just new ones.
    Physics::SetLayerCollision(engine, 8, 8, false);
    EXPECT_EQ(StepAndTake(), (Lines{"bullet:End:target", "target:End:bullet"}));
}

TEST_F(Contacts, LayerMatrixRefusesLayersOutOfRange) {
    LogCapture log;
    Physics::SetLayerCollision(engine, 3, 32, false);
    Physics::SetLayerCollision(engine, -1, 3, false);
    EXPECT_EQ(log.Count("layers are 0 to 31"), 2);
    // The refused calls named layer 3 with a bad partner and must leave its own entries alone.
    // Asking about a layer out of range answers false.
    EXPECT_TRUE(Physics::LayersTouch(engine, 3, 3));
    EXPECT_FALSE(Physics::LayersTouch(engine, 3, 40));
}

TEST_F(Contacts, RaysPassThroughTriggersByDefault) {
    // Puts the trigger in front of the solid, so the two query modes give different hits on the
    // same ray.
    target->SetPosition({5, 0, 0});
    bullet->SetPosition({2, 0, 0});
    EXPECT_EQ(Physics::Raycast(engine, {-5, 0, 0}, {1, 0, 0})->Object, target);
    EXPECT_EQ(
        Physics::Raycast(engine, {-5, 0, 0}, {1, 0, 0}, Physics::Infinity, AllLayers, QueryTriggers::Collide)
            ->Object,
        bullet);
}

// Counts begins minus ends per other object.
class Balance : public ComponentOf<Balance> {
public:
    // Keyed by name, so the shots need distinct names. 0 means balanced, 1 a Begin whose End never
    // came, -1 an End without a Begin.
    std::map<std::string, int> Open;
    int Begins = 0;
    void OnTriggerBegin(Collider& other) override {
        ++Open[other.Object().Name()];
        ++Begins;
    }
    void OnTriggerEnd(Collider& other) override { --Open[other.Object().Name()]; }
};

// Spends itself on its first contact (half of them), or switches off after a while (the rest).
class Shot : public ComponentOf<Shot> {
public:
    bool SpendOnHit = false;
    // Counted in physics steps. At 15 * 0.02 = 0.3 per step, 34 steps cover about 10.2, which is
    // just past the targets' centres at z = 10.
    int Lifetime = 34;  // runs out while some shots are inside a target
    void OnTriggerBegin(Collider&) override {
        if (SpendOnHit) Destroy(Object());
    }
    void OnPhysicsStep() override {
        if (--Lifetime == 0) Object().SetActive(false);
    }
};

TEST(ContactChurn, EveryBeginHeardByAStayingSideEndsOnce) {
    Engine engine;
    std::vector<Balance*> targets;
    for (int i = 0; i < 10; ++i) {
        SceneObject& t = CreateObject(engine, "target" + std::to_string(i));
        t.SetPosition({static_cast<float>(i) * 2, 0, 10});
        t.AddComponent<BoxCollider>();
        targets.push_back(&t.AddComponent<Balance>());
    }
    // The last shots are made in frame 59 and live 34 steps at most, so the remaining 60 frames
    // are enough for each contact to end before the counts are read.
    for (int frame = 0; frame < 120; ++frame) {
        if (frame < 60) {
            for (int k = 0; k < 4; ++k) {
                int n = frame * 4 + k;
                SceneObject& b = CreateObject(engine, "shot" + std::to_string(n));
                // The targets stand at even x from 0 to 18. A shot at an odd x passes 0.5 from the
                // nearest box side, more than its radius of 0.3, and misses.
                b.SetPosition({static_cast<float>(n % 19), 0, 0});
                auto& sphere = b.AddComponent<SphereCollider>();
                sphere.Radius = 0.3f;
                sphere.IsTrigger = true;
                b.AddComponent<RigidBody>().Velocity = {0, 0, 15};
                // Since 19 is odd, shots n and n + 19 share an x but differ here, so each target
                // meets both kinds.
                b.AddComponent<Shot>().SpendOnHit = n % 2 == 0;
            }
        }
        engine.Step(Step);
    }
    int begins = 0;
    for (auto* t : targets) {
        begins += t->Begins;
        for (auto& [name, open] : t->Open) EXPECT_EQ(open, 0) << t->Object().Name() << " / " << name;
    }
    // Keeps the balance check from passing on an empty run. Of the 240 shots, 126 have an even x
    // and reach a target.
    EXPECT_GT(begins, 100);
    EXPECT_EQ(engine.System<PhysicsWorld>().ContactCount(), 0);
}

// ---- Exact overlaps decide after the broad phase

struct OverlapCase {
    // Also used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    std::function<void(SceneObject&)> AddShape;
    glm::vec3 Position;
    glm::vec3 Euler;
    glm::vec3 Scale;
    bool Touches;  // against a trigger box of size 2 at the origin turned 45 degrees about y
};

// Several cases overlap in their world-aligned bounds but not in their shapes. The box's bounds
// reach 1.414 on x and z, and a sphere at (1.2, 0, 1.2) starts at 0.7, yet the two do not touch.
class ExactOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ExactOverlap, AgainstATurnedBox) {
    Engine engine;
    SceneObject& box = CreateObject(engine, "box");
    box.SetEulerAngles({0, 45, 0});
    auto& b = box.AddComponent<BoxCollider>();
    b.Size = glm::vec3(2);
    // Needed because the other shapes are solid, and two solids never make a contact.
    b.IsTrigger = true;
    const OverlapCase& c = GetParam();
    SceneObject& other = CreateObject(engine, "other");
    other.SetPosition(c.Position);
    other.SetEulerAngles(c.Euler);
    other.SetLocalScale(c.Scale);
    c.AddShape(other);
    engine.Step(Step);
    // Asking for the base type finds whichever shape the case added.
    EXPECT_EQ(engine.System<PhysicsWorld>().InContact(b, *other.GetComponent<Collider>()), c.Touches);
}

// Along the face's diagonal, (1.2, 1.2) is 1.697 from the centre, 0.697 from the face and so out
// of reach, while (1.05, 1.05) is 1.485 away and touches. Scaled by 2 on x the radius is 1, which
// closes the gap of 2.3 - 1.414 = 0.886.
void AddSphere(SceneObject& o) { o.AddComponent<SphereCollider>().Radius = 0.5f; }
// Reaches 1 down from its centre, and the box's top is at y = 1: from 2.05 the end stops at 1.05,
// from 1.95 it gets to 0.95.
void AddCapsuleY(SceneObject& o) { o.AddComponent<CapsuleCollider>(); }  // radius 0.5, height 2
// Direction 0 lays it along x. Passing the corner that points along z, its side is at 1.95 - 0.5 =
// 1.45, beyond 1.414, or at 1.35, which touches.
void AddCapsuleX(SceneObject& o) { o.AddComponent<CapsuleCollider>().Direction = 0; }
// Unturned at 1.25, its near corner (0.75, 0.75) is 1.061 out along the face's diagonal and
// misses; at 1.2 it is 0.990 out and touches. Turned by 45 degrees as well, the centres must be
// less than 1 + 0.5 apart: 1.6 gives 2.263, 1.0 gives 1.414.
void AddUnitBox(SceneObject& o) { o.AddComponent<BoxCollider>(); }

// The turned box's corner points along +x at x = sqrt(2) = 1.414; its faces are 1 from the centre.
INSTANTIATE_TEST_SUITE_P(
    Physics, ExactOverlap,
    ::testing::Values(
        OverlapCase{"sphere_beyond_the_face_diagonal", AddSphere, {1.2f, 0, 1.2f}, {}, {1, 1, 1}, false},
        OverlapCase{"sphere_touching_the_face", AddSphere, {1.05f, 0, 1.05f}, {}, {1, 1, 1}, true},
        OverlapCase{"sphere_at_the_corner", AddSphere, {1.85f, 0, 0}, {}, {1, 1, 1}, true},
        OverlapCase{"sphere_past_the_corner", AddSphere, {1.95f, 0, 0}, {}, {1, 1, 1}, false},
        OverlapCase{"scaled_sphere_reaches", AddSphere, {2.3f, 0, 0}, {}, {2, 1, 1}, true},
        OverlapCase{"capsule_above", AddCapsuleY, {0, 2.05f, 0}, {}, {1, 1, 1}, false},
        OverlapCase{"capsule_end_touching_top", AddCapsuleY, {0, 1.95f, 0}, {}, {1, 1, 1}, true},
        OverlapCase{"capsule_beside_the_face_diagonal", AddCapsuleY, {1.2f, 0, 1.2f}, {}, {1, 1, 1}, false},
        OverlapCase{"capsule_lying_across_the_corner", AddCapsuleX, {1.6f, 0, 0.5f}, {}, {1, 1, 1}, true},
        OverlapCase{"long_capsule_passing_the_corner", AddCapsuleX, {0, 0, 1.95f}, {}, {3, 1, 1}, false},
        OverlapCase{"long_capsule_grazing_the_corner", AddCapsuleX, {0, 0, 1.85f}, {}, {3, 1, 1}, true},
        OverlapCase{"box_corner_short_of_the_face", AddUnitBox, {1.25f, 0, 1.25f}, {}, {1, 1, 1}, false},
        OverlapCase{"box_corner_into_the_face", AddUnitBox, {1.2f, 0, 1.2f}, {}, {1, 1, 1}, true},
        OverlapCase{
            "turned_box_face_to_face_apart", AddUnitBox, {1.6f, 0, 1.6f}, {0, 45, 0}, {1, 1, 1}, false},
        OverlapCase{
            "turned_box_face_to_face_touching", AddUnitBox, {1.0f, 0, 1.0f}, {0, 45, 0}, {1, 1, 1}, true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace boltsquad
