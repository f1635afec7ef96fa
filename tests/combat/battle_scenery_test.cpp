// The scrolling ground and the battle camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/camera_controller.h"
#include "combat/paralax3d.h"
#include "combat_fixture.h"
#include "core/roles.h"
#include "progress/events_name.h"

namespace boltsquad::testing {
namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr float TileLength = 10;

// A still ring of four tiles of length 10 facing world -z, tile 0 the nearest, as the scene lays it.
class ParalaxTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        SceneObject& object = CreateObject(engine, "Ground");
        ground = &object.AddComponent<Paralax3D>();
        ground->SetSpeed(0);
        ground->SetSegmentOffSet(TileLength);
        for (int i = 0; i < 4; ++i) {
            SceneObject& tile = CreateObject("Tile", &object);
            tile.SetPosition({0, 0, -5 + TileLength * i});
            tile.SetEulerAngles({0, 180, 0});
            ground->AddTile(tile);
        }
    }
    std::vector<float> TileZ() const {
        std::vector<float> z;
        for (const auto& tile : ground->Tiles()) z.push_back(tile->Position().z);
        return z;
    }
    Paralax3D* ground = nullptr;
};

TEST_F(ParalaxTest, StillUntilTheBattleThenTheFirstRecycleAtOnceAndOneTileEveryTenNinthsOfASecond) {
    engine.StepFrames(30, Frame);
    EXPECT_EQ(TileZ(), (std::vector<float>{-5, 5, 15, 25}));
    EXPECT_EQ(ground->LastReplacedIndex(), 0);

    BroadcastEvent<EventsName::stage2>(engine);
    EXPECT_EQ(ground->CurrentSpeed(), 9);
    std::vector<int> recycleFrames;
    int index = ground->LastReplacedIndex();
    for (int frame = 1; frame <= 600; ++frame) {
        engine.Step(Frame);
        if (ground->LastReplacedIndex() != index) recycleFrames.push_back(frame);
        index = ground->LastReplacedIndex();
    }
    ASSERT_GE(recycleFrames.size(), 2u);
    EXPECT_EQ(recycleFrames.front(), 1);
    // 10 / 9 s is 66.7 frames: every gap is 66 or 67 frames, and nine tiles pass in 10 s.
    for (std::size_t n = 1; n < recycleFrames.size(); ++n)
        EXPECT_TRUE(recycleFrames[n] - recycleFrames[n - 1] == 66 ||
                    recycleFrames[n] - recycleFrames[n - 1] == 67)
            << n;
    EXPECT_EQ(recycleFrames.size(), 9u);

    // The ring stays closed: sorted, the tiles stand one length apart, every one moved towards -z.
    std::vector<float> z = TileZ();
    std::sort(z.begin(), z.end());
    for (std::size_t n = 1; n < z.size(); ++n) EXPECT_NEAR(z[n] - z[n - 1], TileLength, 1e-3f);
    EXPECT_LT(z.front(), -5 + 1e-3f);
}

TEST_F(ParalaxTest, ALongFrameRecyclesOneTileAndLaterFramesWorkOffTheBacklogOneByOne) {
    BroadcastEvent<EventsName::stage2>(engine);
    engine.Step(5);  // 45 units: four and a half tiles
    EXPECT_EQ(ground->LastReplacedIndex(), 1);
    EXPECT_NEAR(ground->SegmentLenght(), 45, 1e-3f);
    std::vector<int> indices;
    for (int frame = 0; frame < 6; ++frame) {
        engine.Step(0);
        indices.push_back(ground->LastReplacedIndex());
    }
    EXPECT_EQ(indices, (std::vector<int>{2, 3, 0, 1, 1, 1}));
    EXPECT_NEAR(ground->SegmentLenght(), 5, 1e-3f);
}

TEST_F(ParalaxTest, ASecondGroundRemovesItselfAndAGoneGroundNoLongerListens) {
    Handle<SceneObject> second(CreateObject(engine, "Ground2"));
    second->AddComponent<Paralax3D>();
    engine.Step(Frame);
    EXPECT_FALSE(second);
    EXPECT_EQ(Paralax3D::Instance(engine), ground);
    EXPECT_EQ(engine.Events().ListenerCount(EventKey(EventsName::stage2)), 1u);

    Destroy(ground->Object());
    engine.Step(Frame);
    EXPECT_EQ(engine.Events().ListenerCount(EventKey(EventsName::stage2)), 0u);
    BroadcastEvent<EventsName::stage2>(engine);  // reaches nothing that is gone
}

// The camera in its building view, with the battle view's point authored beside it.
class CameraControllerTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        SceneObject& point = CreateObject(engine, "Stage2Point");
        point.SetPosition(BattlePosition);
        point.SetEulerAngles(BattleAngles);
        SceneObject& camera = CreateObject(engine, "Main Camera");
        camera.SetPosition({0, 7, -4.5f});
        camera.SetEulerAngles({50, 0, 0});
        controller = &camera.AddComponent<CameraController>();
        controller->SetStage2Point(&point);
    }
    glm::vec3 Position() const { return controller->Object().Position(); }
    void FlyIn() {
        BroadcastEvent<EventsName::stage2>(engine);
        engine.StepSeconds(CameraController::FlyInSeconds + 0.05f, Frame);
    }

    const glm::vec3 BattlePosition{0, 11, -10};
    const glm::vec3 BattleAngles{35, 0, 0};
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, FliesToTheBattleViewInTwoSecondsAndPlaysTheSquadsCameraRole) {
    EXPECT_EQ(FindRole<ISquadCamera>(engine), controller);
    BroadcastEvent<EventsName::stage2>(engine);
    engine.StepSeconds(1, Frame);
    EXPECT_FALSE(controller->CanMoveToTarget());
    const glm::vec3 halfway = Position();
    EXPECT_GT(glm::length(halfway - glm::vec3(0, 7, -4.5f)), 0.5f);
    EXPECT_GT(glm::length(halfway - BattlePosition), 0.1f);

    engine.StepSeconds(1.05f, Frame);
    EXPECT_TRUE(controller->CanMoveToTarget());
    EXPECT_LT(glm::length(Position() - BattlePosition), 1e-3f);
    const glm::vec3 angles = controller->Object().EulerAngles();
    EXPECT_NEAR(angles.x, BattleAngles.x, 0.05f);
    EXPECT_NEAR(angles.y, 0, 0.05f);
    EXPECT_EQ(controller->TargetPosition(), Position());
    EXPECT_EQ(controller->PositionX(), Position().x);
}

// A squad's object for the camera to follow, as the roster offers it.
class SquadAt : public ComponentOf<SquadAt>, public ISquadRoster {
public:
    void OnCreate() override { RegisterRole<ISquadRoster>(*this); }
    void DestroyBot(PlayerBot&) override {}
    void DestroyWeakBot() override {}
    int SquadSize() const override { return 1; }
    SceneObject* SquadObject() const override { return &Object(); }
};

struct FollowCase {
    float SquadX;
    float CameraX;
};

class CameraFollowTest : public CameraControllerTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollowTest, StandsAtHalfTheSquadsSidewaysPlaceWithinFourUnits) {
    SceneObject& squad = CreateObject(engine, "Squad");
    squad.AddComponent<SquadAt>();
    FlyIn();
    squad.SetPosition({GetParam().SquadX, 0, 1});
    engine.Step(Frame);
    EXPECT_FLOAT_EQ(Position().x, GetParam().CameraX);
    EXPECT_FLOAT_EQ(controller->PositionX(), GetParam().CameraX);
    EXPECT_NEAR(Position().y, BattlePosition.y, 1e-4f);
    EXPECT_NEAR(Position().z, BattlePosition.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Squads, CameraFollowTest,
                         ::testing::Values(FollowCase{0, 0}, FollowCase{2, 1}, FollowCase{-3, -1.5f},
                                           FollowCase{8, 4}, FollowCase{11, 4}, FollowCase{-12, -4}));

// The squad's place for a place beside the camera's middle is the one from which the camera,
// having followed, sees the squad there: both ways round the follow is undone.
TEST_F(CameraControllerTest, TheSquadsPlaceForAPointBesideTheCameraUndoesTheFollow) {
    float last = -1e9f;
    for (float beside : {-9.0f, -4.5f, -4.0f, -1.0f, 0.0f, 0.3f, 2.0f, 3.9f, 4.0f, 6.5f}) {
        const float squad = CameraController::SquadXSeenBesideCamera(beside);
        EXPECT_NEAR(squad - CameraController::FollowX(squad), beside, 1e-5f) << beside;
        EXPECT_GT(squad, last) << beside;
        last = squad;
    }
}

TEST_F(CameraControllerTest, DuringTheFlyInItIsNotInTheBattleViewAndTheSquadMovesNothing) {
    // Both views stand at x = 0, so any sideways step would come from the squad.
    SceneObject& squad = CreateObject(engine, "Squad");
    squad.AddComponent<SquadAt>();
    squad.SetPosition({3, 0, 1});
    BroadcastEvent<EventsName::stage2>(engine);
    for (int frame = 0; frame < 119; ++frame) {
        engine.Step(Frame);
        ASSERT_FALSE(controller->InBattleView()) << frame;
        ASSERT_EQ(Position().x, 0) << frame;
    }
    engine.StepSeconds(0.5f, Frame);
    EXPECT_TRUE(controller->InBattleView());
    EXPECT_FLOAT_EQ(Position().x, 1.5f);
}

// A window that changes its shape in the battle moves the battle view's point; the camera stands
// where it stands now.
TEST_F(CameraControllerTest, InTheBattleViewItFollowsTheViewsPoint) {
    FlyIn();
    SceneObject& point = *controller->Stage2Point();
    point.SetPosition({0, 9, -5});
    point.SetEulerAngles({45, 0, 0});
    engine.Step(Frame);
    EXPECT_NEAR(glm::length(Position() - glm::vec3(0, 9, -5)), 0, 1e-4f);
    EXPECT_NEAR(controller->Object().EulerAngles().x, 45, 0.05f);
}

TEST_F(CameraControllerTest, WithoutABattleViewTheCameraStaysAndSaysSo) {
    controller->SetStage2Point(nullptr);
    BroadcastEvent<EventsName::stage2>(engine);
    engine.StepSeconds(3, Frame);
    EXPECT_EQ(Position(), glm::vec3(0, 7, -4.5f));
    EXPECT_FALSE(controller->CanMoveToTarget());
    EXPECT_TRUE(log.Contains("no battle view point"));
}

}  // namespace
}  // namespace boltsquad::testing
