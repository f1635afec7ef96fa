// The steering area: held presses on the battle ground become "onArea1" points.
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "combat/points_area.h"
#include "combat_fixture.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "progress/events_name.h"

namespace boltsquad::testing {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// A camera 10 units above the ground looking straight down at the origin; the ground is a slab
// 40 wide on the steering layer with the area on it, its collider off as the scene authors it.
class PointsAreaTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        SceneObject& cameraObject = CreateObject(engine, "Main Camera");
        cameraObject.SetPosition({0, 10, 0});
        cameraObject.SetEulerAngles({90, 0, 0});
        camera = &cameraObject.AddComponent<Camera>();
        groundObject = &CreateObject(engine, "SteeringGround");
        groundObject->SetLayer(PointsArea::GroundLayer);
        groundObject->SetPosition({0, -0.05f, 0});
        ground = &groundObject->AddComponent<BoxCollider>();
        ground->Size = {40, 0.1f, 40};
        ground->SetEnabled(false);
        area = &groundObject->AddComponent<PointsArea>();
        area->SetCamera(camera);
        engine.Events().AddListener(
            EventKey(EventsName::onArea1),
            Delegate<void(glm::vec3)>::Keyed(this, "points", [this](glm::vec3 p) { points.push_back(p); }));
    }
    // Holds the primary button over the world point from the next frame on.
    void HoldOver(glm::vec3 world) {
        Input::System(engine).SetPointer(glm::vec2(camera->WorldToScreenPoint(world)));
        Input::System(engine).PressPrimary();
    }

    Camera* camera = nullptr;
    SceneObject* groundObject = nullptr;
    BoxCollider* ground = nullptr;
    PointsArea* area = nullptr;
    std::vector<glm::vec3> points;
};

TEST_F(PointsAreaTest, NothingBeforeTheBattleThenThePointUnderTheHeldPressEveryFrame) {
    HoldOver({2, 0, 1});
    engine.StepFrames(10, Frame);
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(ground->Enabled());

    BroadcastEvent<EventsName::stage2>(engine);
    EXPECT_TRUE(area->IsActive());
    EXPECT_TRUE(ground->Enabled());
    engine.StepFrames(5, Frame);
    ASSERT_EQ(points.size(), 5u);
    for (glm::vec3 p : points) EXPECT_LT(glm::length(p - glm::vec3(2, 0, 1)), 1e-3f);

    std::vector<glm::vec3> clicks;
    area->OnClick().AddListener(
        Delegate<void(glm::vec3)>::Keyed(this, "clicks", [&](glm::vec3 p) { clicks.push_back(p); }));
    Input::System(engine).SetPointer(glm::vec2(camera->WorldToScreenPoint({-3, 0, 2})));
    engine.Step(Frame);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_LT(glm::length(points.back() - glm::vec3(-3, 0, 2)), 1e-3f);
    EXPECT_EQ(clicks, std::vector<glm::vec3>{points.back()});

    // Releasing stops it; nothing is sent when the press ends.
    Input::System(engine).ReleasePrimary();
    engine.StepFrames(5, Frame);
    EXPECT_EQ(points.size(), 6u);
}

// Each case breaks one condition and keeps the others good, so a failure points to the condition
// that was ignored.
struct MissCase {
    const char* Name;
    int GroundLayer;
    float CameraHeight;  // above the ground
    bool Held;
};

class PointsAreaMissTest : public PointsAreaTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(PointsAreaMissTest, SendsNothing) {
    groundObject->SetLayer(GetParam().GroundLayer);
    camera->Object().SetPosition({0, GetParam().CameraHeight, 0});
    BroadcastEvent<EventsName::stage2>(engine);
    Input::System(engine).SetPointer(glm::vec2(camera->WorldToScreenPoint({1, 0, 1})));
    if (GetParam().Held) Input::System(engine).PressPrimary();
    engine.StepFrames(5, Frame);
    EXPECT_TRUE(points.empty());
}

INSTANTIATE_TEST_SUITE_P(Presses, PointsAreaMissTest,
                         ::testing::Values(MissCase{"OnAnotherLayer", 9, 10, true},
                                           MissCase{"NotHeld", PointsArea::GroundLayer, 10, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Other ground on the steering layer answers within 30 units of the camera; the area's own
// ground wherever the camera stands, so a camera that stands back still steers on all of it.
struct ReachCase {
    const char* Name;
    bool OwnGround;
    float CameraHeight;  // above the ground
    bool Steers;
};

class PointsAreaReachTest : public PointsAreaTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(PointsAreaReachTest, HeldOverTheGround) {
    const ReachCase& c = GetParam();
    if (!c.OwnGround) {
        groundObject->SetPosition({100, -0.05f, 0});  // out of the ray's way
        SceneObject& other = CreateObject(engine, "OtherGround");
        other.SetLayer(PointsArea::GroundLayer);
        other.SetPosition({0, -0.05f, 0});
        other.AddComponent<BoxCollider>().Size = {40, 0.1f, 40};
    }
    camera->Object().SetPosition({0, c.CameraHeight, 0});
    BroadcastEvent<EventsName::stage2>(engine);
    HoldOver({1, 0, 1});
    engine.StepFrames(2, Frame);
    EXPECT_EQ(points.size(), c.Steers ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Ground, PointsAreaReachTest,
                         ::testing::Values(ReachCase{"OwnGroundFarBelow", true, 45, true},
                                           ReachCase{"OtherGroundJustWithinThirtyUnits", false, 29.5f, true},
                                           ReachCase{"OtherGroundBeyondThirtyUnits", false, 30.5f, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PointsAreaTest, ADisabledAreaIgnoresALaterBattleStart) {
    area->SetEnabled(false);
    BroadcastEvent<EventsName::stage2>(engine);
    area->SetEnabled(true);
    HoldOver({1, 0, 1});
    engine.StepFrames(5, Frame);
    EXPECT_FALSE(area->IsActive());
    EXPECT_FALSE(ground->Enabled());
    EXPECT_TRUE(points.empty());
}

}  // namespace
}  // namespace boltsquad::testing
