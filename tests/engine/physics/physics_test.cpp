/*
 * Checks the physics queries and body integration by building small scenes in a fresh Engine and
 * comparing results with distances worked out by hand. Colliders are placed on scene objects, then
 * rays or spheres are cast through the Physics functions, which take the engine as their first
 * argument. Queries made between frames see changed placements without further calls, while a
 * query inside a frame step needs SyncTransforms to see moves from that same frame. Body tests run
 * whole frames of 0.02 seconds and read back positions and velocities. Destroyed objects are
 * checked after a further engine step.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace boltsquad {
namespace {

constexpr float Step = 0.02f;  // one frame = one physics step

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    // The comparison is made per component, not on the length of the difference, and a NaN in
    // either vector fails it because epsilonEqual tests for a difference below the tolerance.
    if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// World placement for a test object, written as nested braces in the case tables. Members left out
// keep the defaults here, so {{0, 0, 5}} means unrotated at scale 1. An explicit {} is fine for
// Euler, which becomes zero, but for Scale it would give zero instead of one.
struct Placement {
    glm::vec3 Position{0};
    glm::vec3 Euler{0};
    glm::vec3 Scale{1};
};

// Creates an object without a parent, so its local scale is also its world scale. The returned
// reference stays usable until the object is destroyed or the engine goes away.
SceneObject& Place(Engine& engine, const std::string& name, const Placement& p, int layer = 0) {
    SceneObject& o = CreateObject(engine, name);
    o.SetPosition(p.Position);
    o.SetEulerAngles(p.Euler);
    o.SetLocalScale(p.Scale);
    o.SetLayer(layer);
    return o;
}

// ---- Ray casts against each shape, scaled and rotated

struct RayCase {
    // Becomes the suffix of the gtest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* Name;
    // Runs after the object has been placed; it adds the one collider that the test then looks up.
    std::function<void(SceneObject&)> AddShape;
    Placement Where;
    glm::vec3 Origin;
    // Need not have unit length; the test normalises it before working out the expected hit point.
    glm::vec3 Direction;
    bool Hits;
    // World units from Origin to the surface. Distance and Normal are ignored when Hits is false.
    float Distance;
    glm::vec3 Normal;
};

// Size holds full edge lengths and center is an offset in the object's own space, so the object's
// scale applies to both.
void Box(SceneObject& o, glm::vec3 size, glm::vec3 center = glm::vec3(0)) {
    auto& b = o.AddComponent<BoxCollider>();
    b.Size = size;
    b.Center = center;
}
void Sphere(SceneObject& o, float radius) { o.AddComponent<SphereCollider>().Radius = radius; }
// Direction picks the long axis: 0 is x, 1 is y and 2 is z. Height is the full length with both
// caps, so radius 0.5 and height 2 reach 1 from the centre, of which the straight part covers 0.5.
void Capsule(SceneObject& o, float radius, float height, int direction) {
    auto& c = o.AddComponent<CapsuleCollider>();
    c.Radius = radius;
    c.Height = height;
    c.Direction = direction;
}

class RaycastShapes : public ::testing::TestWithParam<RayCase> {};

// Places one collider, casts one ray and compares the whole hit record. The hit-or-miss check is
// an ASSERT because the later checks read fields that mean something only after a hit.
TEST_P(RaycastShapes, FindsTheEntryPointAndNormal) {
    Engine engine;
    const RayCase& c = GetParam();
    SceneObject& o = Place(engine, "target", c.Where);
    c.AddShape(o);
    RaycastHit hit;
    bool hits = Physics::Raycast(engine, c.Origin, c.Direction, hit);
    ASSERT_EQ(hits, c.Hits);
    if (!hits) return;
    EXPECT_EQ(hit.Object, &o);
    // Looking the collider up by its base class lets the same check serve boxes, spheres and
    // capsules.
    EXPECT_EQ(hit.HitCollider, o.GetComponent<Collider>());
    EXPECT_NEAR(hit.Distance, c.Distance, 1e-4f);
    EXPECT_TRUE(Near(hit.Normal, c.Normal));
    EXPECT_TRUE(Near(hit.Point, c.Origin + glm::normalize(c.Direction) * c.Distance));
}

// Half the diagonal of a unit square, and also each component of a unit normal at 45 degrees. For
// the turned box the near edge lies at 5 - 0.7071 on the axis; a ray shifted by 0.1 in x meets the
// slanted face 0.1 further on, at about 4.3929.
const float R2 = std::sqrt(0.5f);

// Each row isolates one rule. A sphere scales its radius by the largest absolute scale: 0.5 * 3 =
// 1.5, so the hit is at 5 - 1.5 = 3.5. A capsule scales its height along its own axis and its
// radius by the larger of the other two: height 2 at scale 3 reaches 3 from the centre (10 - 3 =
// 7), and radius 0.5 with x scale 2 becomes 1 (5 - 1 = 4). A ray that starts inside a shape does
// not hit it.
INSTANTIATE_TEST_SUITE_P(Physics, RaycastShapes,
                         ::testing::Values(RayCase{"box_face",
                                                   [](SceneObject& o) { Box(o, glm::vec3(1)); },
                                                   {{0, 0, 5}},
                                                   {0, 0, 0},
                                                   {0, 0, 1},
                                                   true,
                                                   4.5f,
                                                   {0, 0, -1}},
                                           RayCase{"box_scaled_long_direction",
                                                   [](SceneObject& o) {
                                                       // Scale 3 stretches the depth of 1 to 3, so the near
                                                       // face is at z = -1.5 and the distance from -10 is
                                                       // 8.5. The direction has length 2, which would halve
                                                       // the result to 4.25 if distances were counted in
                                                       // multiples of it.
                                                       Box(o, {2, 1, 1});
                                                   },
                                                   {{0, 0, 0}, {}, {1, 1, 3}},
                                                   {0, 0, -10},
                                                   {0, 0, 2},
                                                   true,
                                                   8.5f,
                                                   {0, 0, -1}},
                                           RayCase{"box_offset_centre_from_above",
                                                   [](SceneObject& o) {
                                                       // The y scale of 2 moves the centre from 1 to 2 and
                                                       // makes the box 2 high, so its top is at y = 3 and a
                                                       // ray from y = 10 travels 7. Leaving the centre
                                                       // unscaled would give 8.
                                                       Box(o, glm::vec3(1), {0, 1, 0});
                                                   },
                                                   {{0, 0, 0}, {}, {1, 2, 1}},
                                                   {0, 10, 0},
                                                   {0, -1, 0},
                                                   true,
                                                   7.0f,
                                                   {0, 1, 0}},
                                           RayCase{"box_turned_45_degrees",
                                                   [](SceneObject& o) { Box(o, glm::vec3(1)); },
                                                   {{0, 0, 5}, {0, 45, 0}},
                                                   {0.1f, 0, 0},
                                                   {0, 0, 1},
                                                   true,
                                                   5 - R2 + 0.1f,
                                                   {R2, 0, -R2}},
                                           RayCase{"box_missed_beside",
                                                   [](SceneObject& o) { Box(o, glm::vec3(1)); },
                                                   {{0.6f, 0, 5}},
                                                   {0, 0, 0},
                                                   {0, 0, 1},
                                                   false,
                                                   0,
                                                   {}},
                                           RayCase{"box_origin_inside",
                                                   [](SceneObject& o) { Box(o, glm::vec3(4)); },
                                                   {},
                                                   {0, 0, 0},
                                                   {0, 0, 1},
                                                   false,
                                                   0,
                                                   {}},
                                           RayCase{"sphere_radius_from_largest_scale",
                                                   [](SceneObject& o) { Sphere(o, 0.5f); },
                                                   {{0, 0, 5}, {}, {1, -3, 1}},
                                                   {0, 0, 0},
                                                   {0, 0, 1},
                                                   true,
                                                   3.5f,
                                                   {0, 0, -1}},
                                           RayCase{"sphere_grazed_off_centre",
                                                   [](SceneObject& o) { Sphere(o, 1); },
                                                   {{0, 0.6f, 5}},
                                                   {0, 0, 0},
                                                   {0, 0, 1},
                                                   true,
                                                   4.2f,
                                                   {0, -0.6f, -0.8f}},
                                           RayCase{"sphere_origin_inside",
                                                   [](SceneObject& o) { Sphere(o, 1); },
                                                   {},
                                                   {0.2f, 0, 0},
                                                   {1, 0, 0},
                                                   false,
                                                   0,
                                                   {}},
                                           RayCase{"capsule_side",
                                                   [](SceneObject& o) { Capsule(o, 0.5f, 2, 1); },
                                                   {{0, 0, 5}},
                                                   {0, 0.4f, 0},
                                                   {0, 0, 1},
                                                   true,
                                                   4.5f,
                                                   {0, 0, -1}},
                                           RayCase{"capsule_cap_from_above",
                                                   [](SceneObject& o) { Capsule(o, 0.5f, 2, 1); },
                                                   {{0, 0, 5}},
                                                   {0, 10, 5},
                                                   {0, -1, 0},
                                                   true,
                                                   9.0f,
                                                   {0, 1, 0}},
                                           RayCase{"capsule_x_axis_scaled_along_it",
                                                   [](SceneObject& o) { Capsule(o, 0.5f, 2, 0); },
                                                   {{0, 0, 0}, {}, {2, 1, 1}},
                                                   {-10, 0, 0},
                                                   {1, 0, 0},
                                                   true,
                                                   8.0f,
                                                   {-1, 0, 0}},
                                           RayCase{"capsule_z_axis_turned_onto_x",
                                                   [](SceneObject& o) { Capsule(o, 0.5f, 2, 2); },
                                                   {{0, 0, 0}, {0, 90, 0}, {1, 1, 3}},
                                                   {-10, 0, 0},
                                                   {1, 0, 0},
                                                   true,
                                                   7.0f,
                                                   {-1, 0, 0}},
                                           RayCase{"capsule_radius_from_other_axes",
                                                   [](SceneObject& o) { Capsule(o, 0.5f, 2, 1); },
                                                   {{0, 0, 0}, {}, {2, 1, 1}},
                                                   {0, 0, -5},
                                                   {0, 0, 1},
                                                   true,
                                                   4.0f,
                                                   {0, 0, -1}},
                                           RayCase{"capsule_missed_past_its_end",
                                                   [](SceneObject& o) { Capsule(o, 0.5f, 2, 1); },
                                                   {{0, 1.2f, 5}},
                                                   {0.45f, 0, 0},
                                                   {0, 0, 1},
                                                   false,
                                                   0,
                                                   {}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The parent's scale applies to the child's offset as well as to its size: the centre is at 10 - 1
// * 2 = 8, the half depth is 0.5 * 2 = 1, and the near face is therefore at 7.
TEST(Physics, ChildColliderUsesTheWholeChainOfPlacements) {
    Engine engine;
    SceneObject& parent = Place(engine, "parent", {{0, 0, 10}, {}, {2, 2, 2}});
    SceneObject& child = CreateObject("child", &parent);
    child.SetLocalPosition({0, 0, -1});
    Box(child, glm::vec3(1));
    auto hit = Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Object, &child);
    EXPECT_NEAR(hit->Distance, 7.0f, 1e-4f);
}

// ---- Nearest hit, masks, limits, triggers

class RaycastRow : public ::testing::Test {
protected:
    // Boxes of size 1 at z = 3, 6 and 9 on layers 1, 2 and 3; a trigger box at z = 1.5 on layer 4.
    RaycastRow() {
        // The near faces are at z = 2.5, 5.5 and 8.5, which are the distances the limit cases rely
        // on. Layer numbers start at 1, one above the array index.
        for (int i = 0; i < 3; ++i) {
            rows[i] = &Place(engine, "row" + std::to_string(i), {{0, 0, 3.0f * (i + 1)}}, i + 1);
            Box(*rows[i], glm::vec3(1));
        }
        // Spans z = 1 to 2, in front of all the rows, so a query that wrongly counts triggers
        // shows it at once. The ray origin at 0 stays outside it.
        trigger = &Place(engine, "trigger", {{0, 0, 1.5f}}, 4);
        Box(*trigger, glm::vec3(1));
        trigger->GetComponent<BoxCollider>()->IsTrigger = true;
    }
    // Casts from the origin along +z. Without arguments it has no distance limit, looks at all
    // layers and skips triggers.
    std::optional<RaycastHit> Cast(float maxDistance = Physics::Infinity, std::uint32_t mask = AllLayers,
                                   QueryTriggers triggers = QueryTriggers::Ignore) {
        return Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, maxDistance, mask, triggers);
    }
    Engine engine;
    // Plain pointers to objects living in the engine; they must not be followed once the object
    // has been destroyed.
    SceneObject* rows[3] = {};
    SceneObject* trigger = nullptr;
};

// The mask and trigger filters apply before the nearest hit is chosen, so an excluded collider
// does not block those behind it: without layer 1 the answer is row1. The limit is inclusive, with
// 2.5 reaching row0's face and 2.49 falling short. An empty mask, a negative limit and a NaN limit
// all give no hit.
TEST_F(RaycastRow, NearestHitUnderMasksAndLimits) {
    struct Case {
        float MaxDistance;
        std::uint32_t Mask;
        QueryTriggers Triggers;
        const char* Expected;  // object name, or "" for no hit
    } cases[] = {
        {Physics::Infinity, AllLayers, QueryTriggers::Ignore, "row0"},
        {Physics::Infinity, AllLayers, QueryTriggers::Collide, "trigger"},
        {Physics::Infinity, ~LayerMask({1}), QueryTriggers::Ignore, "row1"},
        {Physics::Infinity, LayerMask({3}), QueryTriggers::Ignore, "row2"},
        {Physics::Infinity, LayerMask({2, 3}), QueryTriggers::Ignore, "row1"},
        {Physics::Infinity, 0, QueryTriggers::Collide, ""},
        {2.5f, AllLayers, QueryTriggers::Ignore, "row0"},  // exactly reaches the face
        {2.49f, AllLayers, QueryTriggers::Ignore, ""},
        {5.4f, ~LayerMask({1}), QueryTriggers::Ignore, ""},  // row1's face is at 5.5
        {5.5f, ~LayerMask({1}), QueryTriggers::Ignore, "row1"},
        {-1.0f, AllLayers, QueryTriggers::Ignore, ""},
        {std::nanf(""), AllLayers, QueryTriggers::Ignore, ""},
    };
    for (const Case& c : cases) {
        auto hit = Cast(c.MaxDistance, c.Mask, c.Triggers);
        std::string got = hit ? hit->Object->Name() : "";
        EXPECT_EQ(got, c.Expected) << "max " << c.MaxDistance << " mask " << std::hex << c.Mask;
    }
}

// A zero vector cannot be normalised, so the query has to answer with no hit instead of producing
// NaN distances.
TEST_F(RaycastRow, ZeroDirectionHitsNothing) { EXPECT_FALSE(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 0})); }

TEST_F(RaycastRow, RaycastAllIsSortedAndListsEachColliderOnce) {
    auto hits = Physics::RaycastAll(engine, {0, 0, 0}, {0, 0, 1}, Physics::Infinity, AllLayers,
                                    QueryTriggers::Collide);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].Object, trigger);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hits[i + 1].Object, rows[i]);
    // The strict comparison rules out a collider listed twice at the same distance as well as a
    // wrong order.
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].Distance, hits[i].Distance);
    // Within 5 units lie both the trigger at 1 and row0 at 2.5. A count of one shows that triggers
    // are left out by default and that row1 at 5.5 is beyond the limit.
    EXPECT_EQ(Physics::RaycastAll(engine, {0, 0, 0}, {0, 0, 1}, 5).size(), 1u);
}

// Removes the front box in a different way at each stage, so the next row becomes the nearest hit.
// Enabling row0's collider again at the end shows that disabling is reversible.
TEST_F(RaycastRow, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    rows[0]->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Cast()->Object, rows[1]);
    rows[1]->SetActive(false);
    EXPECT_EQ(Cast()->Object, rows[2]);
    Destroy(*rows[2]);
    // The destroyed object is expected to be gone once a frame has run; the state between Destroy
    // and this step is not checked.
    engine.Step(Step);
    EXPECT_FALSE(Cast());
    rows[0]->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(Cast()->Object, rows[0]);
}

// Both changes are made outside a frame, with no explicit sync. The first cast masks out layer 4
// because the former trigger is now solid and would be hit at distance 1, ahead of row0 at 2.5.
TEST_F(RaycastRow, ChangedLayerAndTriggerFlagCountFromTheNextSync) {
    rows[0]->SetLayer(2);
    trigger->GetComponent<BoxCollider>()->IsTrigger = false;
    EXPECT_EQ(Cast(Physics::Infinity, ~LayerMask({4}))->Object, rows[0]);  // outside a frame: synced at once
    EXPECT_EQ(Cast()->Object, trigger);
}

// Moves a box in front of the ray during its frame step and casts at once.
class MoveAndCast : public ComponentOf<MoveAndCast> {
public:
    // Must be set before the first frame, since OnFrame follows it without a check.
    Handle<SceneObject> Target;
    // Chooses whether the move is passed on to the physics world before the cast in the same
    // frame.
    bool Sync = false;
    // Overwritten in each frame, so a test sees the result of the last one.
    std::optional<RaycastHit> Hit;
    void OnFrame() override {
        Target->SetPosition({0, 0, 1});
        if (Sync) Physics::SyncTransforms(EngineOf(*this));
        Hit = Physics::Raycast(EngineOf(*this), {0, 0, 0}, {0, 0, 1});
    }
};

// The box starts with its face at 49.5 and is moved during the frame to z = 1, where the face is
// at 0.5. A cast against the old placement would report 49.5.
TEST(Physics, WithinAFrameQueriesSeeMovesAfterASync) {
    Engine engine;
    SceneObject& box = Place(engine, "box", {{0, 0, 50}});
    Box(box, glm::vec3(1));
    auto& caster = CreateObject(engine, "caster").AddComponent<MoveAndCast>();
    caster.Target = &box;
    caster.Sync = true;
    engine.Step(Step);
    ASSERT_TRUE(caster.Hit);
    EXPECT_NEAR(caster.Hit->Distance, 0.5f, 1e-4f);
}

TEST(Physics, EachFrameStartsFromTheLatestPlacements) {
    Engine engine;
    SceneObject& box = Place(engine, "box", {{0, 0, 50}});
    Box(box, glm::vec3(1));
    auto& caster = CreateObject(engine, "caster").AddComponent<MoveAndCast>();
    caster.Target = &box;
    // The cast in this frame comes without a sync after the move, so its result is left unchecked.
    // The second frame overwrites it and must see the new placement, although 0.002 seconds in
    // total is too short for a physics step to refresh it.
    engine.Step(0.001f);  // no physics step in this frame
    engine.Step(0.001f);
    ASSERT_TRUE(caster.Hit);
    EXPECT_NEAR(caster.Hit->Distance, 0.5f, 1e-4f);
}

// Tells exact shapes from their bounds. The turned box has a face 1 away from its centre along the
// diagonal, and the query point is 1.2 * 1.4142 = 1.697 along it, leaving the gap of 0.697. For
// the ball, the surface at x = 4 is 0.5 from the query centre, within the radius of 0.6.
TEST(Physics, OverlapSphereFindsExactShapes) {
    Engine engine;
    SceneObject& box = Place(engine, "box", {{0, 0, 0}, {0, 45, 0}});
    Box(box, glm::vec3(2));
    SceneObject& ball = Place(engine, "ball", {{5, 0, 0}});
    Sphere(ball, 1);
    // (1.2, 0, 1.2) lies inside the axis-aligned bounds of the turned box but 0.697 away from it.
    EXPECT_TRUE(Physics::OverlapSphere(engine, {1.2f, 0, 1.2f}, 0.65f).empty());
    EXPECT_EQ(Physics::OverlapSphere(engine, {1.2f, 0, 1.2f}, 0.75f),
              std::vector<Collider*>{box.GetComponent<Collider>()});
    EXPECT_EQ(Physics::OverlapSphere(engine, {3.5f, 0, 0}, 0.6f),
              std::vector<Collider*>{ball.GetComponent<Collider>()});
}

// With height 4 and radius 0.5 an upright capsule has its straight side up to y = 1.5, so a ray at
// 1.2 meets it at 5 - 0.5 = 4.5. Lying along x or z it would reach no higher than 0.5 and be
// missed. The message must appear once, even after a second query.
TEST(Physics, CapsuleWithBadDirectionIsReportedAndStandsUpright) {
    Engine engine;
    LogCapture log;
    SceneObject& o = Place(engine, "odd", {{0, 0, 5}});
    Capsule(o, 0.5f, 4, 7);
    auto hit = Physics::Raycast(engine, {0, 1.2f, 0}, {0, 0, 1});
    EXPECT_EQ(log.Count("direction 7"), 1);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-4f);
    Physics::Raycast(engine, {0, 1.2f, 0}, {0, 0, 1});
    EXPECT_EQ(log.Count("direction 7"), 1);
}

// ---- Bodies

TEST(Physics, BodiesIntegrateVelocityAndKinematicOnesStay) {
    Engine engine;
    SceneObject& moving = CreateObject(engine, "moving");
    auto& body = moving.AddComponent<RigidBody>();
    body.Velocity = {1, 0, 2};
    // Radians per second.
    body.AngularVelocity = {0, glm::pi<float>(), 0};
    SceneObject& fixed = CreateObject(engine, "fixed");
    auto& kinematic = fixed.AddComponent<RigidBody>();
    // A kinematic body keeps its velocity value but is not moved by it.
    kinematic.IsKinematic = true;
    kinematic.Velocity = {5, 5, 5};
    SceneObject& off = CreateObject(engine, "off");
    off.AddComponent<RigidBody>().Velocity = {1, 0, 0};
    // The body already exists at this point, so this covers switching off one that was added while
    // active.
    off.SetActive(false);

    engine.StepFrames(50, Step);  // one second of physics steps
    EXPECT_TRUE(Near(moving.Position(), {1, 0, 2}, 1e-3f));
    EXPECT_TRUE(Near(moving.Forward(), {0, 0, -1}, 1e-3f));  // half a turn about y
    EXPECT_TRUE(Near(fixed.Position(), {0, 0, 0}));
    EXPECT_TRUE(Near(off.Position(), {0, 0, 0}));
}

TEST(Physics, GravityAndDragApplyOnlyWhenAsked) {
    Engine engine;
    auto& falling = CreateObject(engine, "falling").AddComponent<RigidBody>();
    falling.UseGravity = true;
    auto& floating = CreateObject(engine, "floating").AddComponent<RigidBody>();
    auto& slowed = CreateObject(engine, "slowed").AddComponent<RigidBody>();
    slowed.Velocity = {1, 0, 0};
    slowed.Drag = 1;
    engine.StepFrames(50, Step);
    EXPECT_NEAR(falling.Velocity.y, -9.81f, 1e-3f);
    // Velocity is updated before position, so after n steps the fall is g * Step * Step * n(n + 1)
    // / 2. For 50 steps that is 9.81 * 0.0004 * 1275, about 5.003, whereas the continuous formula
    // gives 4.905. Changing the order of the two updates breaks this check.
    EXPECT_NEAR(falling.Object().Position().y, -9.81f * Step * Step * (50 * 51 / 2), 1e-3f);
    EXPECT_TRUE(Near(floating.Object().Position(), {0, 0, 0}));
    // Drag divides the velocity by 1 + Drag * Step in each step, leaving about 0.3715 after 50.
    // Multiplying by 1 - Drag * Step would give about 0.364, outside the tolerance.
    EXPECT_NEAR(slowed.Velocity.x, std::pow(1 / 1.02f, 50), 1e-4f);
    EXPECT_LT(slowed.Object().Position().x, 1.0f);
}

// Copying an object must give the copy its own entries in the physics world, and destroying it
// must remove those without touching the original's.
TEST(Physics, CopiedCollidersAndBodiesRegisterOnTheirOwn) {
    Engine engine;
    SceneObject& original = Place(engine, "original", {{0, 0, 5}});
    Box(original, glm::vec3(1));
    original.AddComponent<RigidBody>().Velocity = {0, 1, 0};
    SceneObject& copy = Instantiate(engine, original);
    // Nearer to the ray origin than the original at 5, so the copy is hit only if it has a
    // collider of its own at its own place.
    copy.SetPosition({0, 0, 3});
    auto& world = engine.System<PhysicsWorld>();
    EXPECT_EQ(world.ColliderCount(), 2);
    EXPECT_EQ(world.BodyCount(), 2);
    EXPECT_EQ(Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1})->Object, &copy);
    Destroy(copy);
    engine.Step(Step);
    EXPECT_EQ(world.ColliderCount(), 1);
    EXPECT_EQ(world.BodyCount(), 1);
    // The original has risen by 1 * 0.02 in the frame above, and the ray is raised to match.
    EXPECT_EQ(Physics::Raycast(engine, {0, 0.02f, 0}, {0, 0, 1})->Object, &original);
}

}  // namespace
}  // namespace boltsquad
