/*
 * Drives a placeable object through drags, turns and touches with forbidden zones, and reads the
 * outcome back as part colours and as whether it may stay where it is. The fixture builds an
 * object of three parts with one engine step still to come, so a test steps the engine once before
 * it starts a drag or a turn. Zones and objects are then moved by setting positions, and the touch
 * shows up only after further steps. The colour to expect depends on the object's state when the
 * touch begins and ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "squad/placeable_object.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 50.0f;
const Colour Drag{0, 0, 1, 1};
const Colour Forbidden{1, 0, 0, 1};
// The three colours differ so that a restore giving one part's material to all of them fails the
// comparison in OwnColours.
const Colour Own[] = {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.2f, 0.2f, 0.2f, 1}};

class PlaceableTest : public ::testing::Test {
protected:
    PlaceableObject& Make(bool withForbiddenMaterial = true) {
        SceneObject& object = CreateObject(engine, "Placeable");
        object.SetActive(false);  // authored first; creation runs when it is switched on
        object.SetPosition({1, 0, 2});
        object.SetEulerAngles({0, 30, 0});
        object.AddComponent<BoxCollider>().IsTrigger = true;
        std::vector<MeshRenderer*> parts;
        for (const Colour& c : Own) {
            SceneObject& part = CreateObject("Part", &object);
            parts.push_back(&part.AddComponent<MeshRenderer>(MeshKind::Box, Material("Own", c)));
        }
        auto& placeable = object.AddComponent<PlaceableObject>();
        // Parts are added in the order of Own, which lets PartColour(p, n) be compared with
        // Own[n].
        for (auto* part : parts) placeable.AddMeshRenderer(*part);
        // The position passed here, (1, 0, 2), is the one GoToLastPosition returns to until
        // SetLastPosition replaces it.
        placeable.Init(
            Material("Drag", Drag),
            withForbiddenMaterial ? std::optional<Material>(Material("Forbidden", Forbidden)) : std::nullopt,
            object.Position());
        object.SetActive(true);
        return placeable;
    }
    // The layer is set before the collider is added. A zone made at (1, 0, 2) overlaps a freshly
    // made object at once.
    SceneObject& Zone(glm::vec3 at) {
        SceneObject& zone = CreateObject(engine, "Zone");
        zone.SetLayer(ForbiddenZoneLayer);
        zone.SetPosition(at);
        zone.AddComponent<BoxCollider>();
        return zone;
    }
    static Colour PartColour(const PlaceableObject& p, int n) {
        return p.MeshRenderers()[n]->GetMaterial(0)->GetColour();
    }
    static bool AllParts(const PlaceableObject& p, Colour c) {
        for (int n = 0; n < 3; ++n)
            if (PartColour(p, n) != c) return false;
        return true;
    }
    static bool OwnColours(const PlaceableObject& p) {
        for (int n = 0; n < 3; ++n)
            if (PartColour(p, n) != Own[n]) return false;
        return true;
    }

    Engine engine;
};

TEST_F(PlaceableTest, DraggedIntoAForbiddenZoneAndOutAgain) {
    PlaceableObject& p = Make();
    engine.Step(Dt);
    p.OnDragStart();
    EXPECT_TRUE(AllParts(p, Drag));

    SceneObject& zone = Zone({10, 0, 0});
    p.Object().SetPosition({10, 0, 0});
    engine.StepFrames(2, Dt);
    EXPECT_FALSE(p.CanStayHere());
    EXPECT_TRUE(AllParts(p, Forbidden));

    p.Object().SetPosition({20, 0, 0});
    engine.StepFrames(2, Dt);
    EXPECT_TRUE(p.CanStayHere());
    EXPECT_TRUE(AllParts(p, Drag));
    (void)zone;
}

// One physics step per frame: the spot is forbidden from the first step of a touch, also when the
// object moves from one zone straight into another (the first touch ends as the second begins).
TEST_F(PlaceableTest, ZoneForbidsTheSpotFromTheFirstStepOfATouch) {
    PlaceableObject& p = Make();
    engine.Step(Dt);
    p.OnDragStart();
    Zone({10, 0, 0});
    Zone({20, 0, 0});

    p.Object().SetPosition({10, 0, 0});
    engine.Step(Dt);
    EXPECT_FALSE(p.CanStayHere());
    EXPECT_TRUE(AllParts(p, Forbidden));

    // One jump leaves the first zone and enters the second within a single step, so the end of the
    // old touch must not clear the ban set by the new one.
    p.Object().SetPosition({20, 0, 0});
    engine.Step(Dt);
    EXPECT_FALSE(p.CanStayHere());
    EXPECT_TRUE(AllParts(p, Forbidden));
}

TEST_F(PlaceableTest, PlacedObjectTouchedByAZoneGetsItsOwnMaterialsBackAfterwards) {
    PlaceableObject& p = Make();
    engine.Step(Dt);
    // No drag has begun, which is why the parts return to their own colours after the touch and
    // not to the drag colour.
    ASSERT_EQ(p.PlaceableState(), PlaceableState::rotation);
    SceneObject& zone = Zone({1, 0, 2});
    engine.StepFrames(2, Dt);
    EXPECT_TRUE(AllParts(p, Forbidden));
    zone.SetPosition({30, 0, 0});
    engine.StepFrames(2, Dt);
    EXPECT_TRUE(OwnColours(p));
    EXPECT_TRUE(p.CanStayHere());
}

TEST_F(PlaceableTest, ObjectBeingReplacedIgnoresZonesUntilATouchEnds) {
    PlaceableObject& p = Make();
    engine.Step(Dt);
    // This comes before the zone exists, so the touch begins when the object is already being
    // replaced.
    p.OnRotated();
    SceneObject& zone = Zone({1, 0, 2});
    engine.StepFrames(2, Dt);
    EXPECT_TRUE(p.CanStayHere());
    EXPECT_TRUE(OwnColours(p));
    zone.SetPosition({30, 0, 0});
    engine.StepFrames(2, Dt);
    EXPECT_TRUE(p.CanStayHere());
}

TEST_F(PlaceableTest, WithoutAForbiddenMaterialAZoneOnlyForbidsTheSpot) {
    PlaceableObject& p = Make(false);
    engine.Step(Dt);
    p.OnDragStart();
    Zone({1, 0, 2});
    engine.StepFrames(2, Dt);
    EXPECT_FALSE(p.CanStayHere());
    // With no forbidden material to switch to, the drag colour stays on while the ban still holds.
    EXPECT_TRUE(AllParts(p, Drag));
}

TEST_F(PlaceableTest, GoesBackToWhereItWasMadeAndTurnsBack) {
    PlaceableObject& p = Make();
    const glm::quat made = p.Object().Rotation();
    engine.Step(Dt);
    EXPECT_FALSE(p.FirstPlaced);
    p.Object().SetPosition({7, 7, 7});
    p.Object().SetEulerAngles({0, 90, 0});
    EXPECT_EQ(p.GoToLastPosition(), glm::vec3(1, 0, 2));
    const glm::quat back = p.SetLastRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. Left at 90
    // degrees instead of 30, the dot product would be cos(30°), about 0.87, and the check would
    // fail.
    EXPECT_NEAR(glm::abs(glm::dot(back, made)), 1.0f, 1e-5f);

    p.SetLastPosition({3, 0, 3});
    p.GoToLastPosition();
    EXPECT_EQ(p.Object().Position(), glm::vec3(3, 0, 3));
}

TEST_F(PlaceableTest, DefaultMaterialGivesEachPartItsOwnFirstMaterial) {
    PlaceableObject& p = Make();
    engine.Step(Dt);
    p.OnDragStart();
    p.SetDefaultMaterial();
    EXPECT_TRUE(OwnColours(p));
    p.Hide();
    EXPECT_FALSE(p.MeshRenderers()[1]->Visible);
    p.Show();
    EXPECT_TRUE(p.MeshRenderers()[2]->Visible);
}

}  // namespace
}  // namespace boltsquad
