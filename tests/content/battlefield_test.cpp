// The battlefield as the game scene builds it: the ground ring, the battle view, the steering
// ground, and a battle started and steered the way a player does it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "combat/camera_controller.h"
#include "combat/paralax3d.h"
#include "content/battlefield_content.h"
#include "content/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_text.h"
#include "progress/events_name.h"
#include "screens/ui_manager.h"
#include "squad/bots_parent.h"
#include "squad/next_grid.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

constexpr std::uint32_t SteeringMask = 1u << 10;

class BattlefieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        engine.StepFrames(15);
    }
    Camera& MainCamera() { return *Camera::Main(engine); }
    SceneObject& BattleViewPoint() { return *MainCamera().GetComponent<CameraController>()->Stage2Point(); }
    // The camera put at the battle view at once, as the fly-in ends.
    void StandAtBattleView() {
        MainCamera().Object().SetPosition(BattleViewPoint().Position());
        MainCamera().Object().SetRotation(BattleViewPoint().Rotation());
    }
    std::optional<RaycastHit> SteeringRay(glm::vec3 world) {
        Physics::SyncTransforms(engine);
        const Ray ray = MainCamera().ScreenPointToRay(glm::vec2(MainCamera().WorldToScreenPoint(world)));
        return Physics::Raycast(engine, ray.Origin, ray.Direction, 30, SteeringMask);
    }
    bool OnScreen(glm::vec3 world) {
        const glm::vec3 s = MainCamera().WorldToScreenPoint(world);
        return s.z > 0 && s.x >= 0 && s.x <= Screen::Width(engine) && s.y >= 0 &&
               s.y <= Screen::Height(engine);
    }

    testing::TemporaryDataFolder _data{"boltsquad-battlefield"};
    LogCapture _log;
    GameSession game{{.Seed = 1, .Folder = _data.Path()}};
    Engine& engine = game.GameEngine();
};

TEST_F(BattlefieldTest, GroundTilesFaceMinusZLaidEndToEndTheFirstOutOfSightOfTheBattleView) {
    Paralax3D* ground = Paralax3D::Instance(engine);
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->Tiles().size(), static_cast<std::size_t>(GroundTileCount));
    EXPECT_EQ(ground->CurrentSpeed(), 0);
    for (std::size_t n = 0; n < ground->Tiles().size(); ++n) {
        const SceneObject& tile = *ground->Tiles()[n];
        EXPECT_NEAR(glm::dot(tile.Forward(), glm::vec3(0, 0, -1)), 1, 1e-5f) << n;
        if (n > 0) {
            EXPECT_NEAR(tile.Position().z - ground->Tiles()[n - 1]->Position().z, GroundTileLength, 1e-4f)
                << n;
        }
    }
    // The first recycle moves tile 0 on the first frame of the battle; nobody may see it go.
    StandAtBattleView();
    const SceneObject& first = *ground->Tiles().front();
    EXPECT_FALSE(OnScreen(first.Position() + glm::vec3(0, 0, GroundTileLength / 2)));
    // The ring reaches into the fog ahead of the view.
    EXPECT_GT(ground->Tiles().back()->Position().z, 90);
}

TEST_F(BattlefieldTest, TheGroundScrollsFromTheBattleStartAndTheViewNeverSeesItsEnds) {
    StandAtBattleView();
    // The lowest ground the view shows, and far ahead of it.
    const Ray bottom = MainCamera().ScreenPointToRay(glm::vec2(Screen::Width(engine) / 2.0f, 0));
    const float nearZ = (bottom.Origin + bottom.Direction * (-bottom.Origin.y / bottom.Direction.y)).z;
    Paralax3D* ground = Paralax3D::Instance(engine);
    BroadcastEvent<EventsName::stage2>(engine);
    const float before = ground->Tiles()[5]->Position().z;
    engine.Step(1.0f / 60);
    EXPECT_NEAR(ground->Tiles()[5]->Position().z, before - 9.0f / 60, 1e-4f);
    for (int frame = 0; frame < 600; ++frame) {
        engine.Step(1.0f / 60);
        float lo = 1e9f, hi = -1e9f;
        for (const auto& tile : ground->Tiles()) {
            lo = std::min(lo, tile->Position().z - GroundTileLength / 2);
            hi = std::max(hi, tile->Position().z + GroundTileLength / 2);
        }
        ASSERT_LT(lo, nearZ) << frame;
        ASSERT_GT(hi, 90) << frame;
    }
}

TEST_F(BattlefieldTest, TheBattleViewFramesTheSquadsRangeAndTheEnemyGroundAhead) {
    StandAtBattleView();
    NextGrid* grid = InstanceOf<NextGrid>(engine);
    ASSERT_NE(grid, nullptr);
    for (const auto& plane : grid->GridPointPositions())
        for (const auto& row : plane)
            for (const auto& cell : row)
                EXPECT_TRUE(OnScreen(cell->Object().Position() + glm::vec3(0, 1, 0)));
    for (float x : {-5.0f, 5.0f})
        for (float z : {12.0f, 25.0f}) EXPECT_TRUE(OnScreen({x, 0, z})) << x << ", " << z;
    // Steered as far as it goes, the camera following it, the squad's outer column stays in view.
    MainCamera().Object().SetPosition(BattleViewPoint().Position() +
                                      glm::vec3(CameraController::FollowX(BotsParent::MaxSide), 0, 0));
    EXPECT_TRUE(OnScreen({BotsParent::MaxSide + 2, 1, 1}));
}

TEST_F(BattlefieldTest, NarrowerScreensStepBackAndWiderOnesComeCloser) {
    const CameraPlacement portrait = BattleView(540.0f / 960.0f);
    const CameraPlacement narrow = BattleView(0.45f);
    const CameraPlacement wide = BattleView(16.0f / 9.0f);
    const CameraPlacement wider = BattleView(1280.0f / 400.0f);
    EXPECT_EQ(portrait.LookAt, narrow.LookAt);
    EXPECT_GT(glm::length(narrow.Position - narrow.LookAt), glm::length(portrait.Position - portrait.LookAt));
    const glm::vec3 squad{0, 1, 1};
    EXPECT_LT(glm::distance(wide.Position, squad), glm::distance(portrait.Position, squad) * 0.8f);
    EXPECT_LE(glm::distance(wider.Position, squad), glm::distance(wide.Position, squad) + 1e-4f);
}

TEST_F(BattlefieldTest, TheSteeringGroundAnswersOnlyInTheBattleAndReachesTheCamerasWholeRange) {
    StandAtBattleView();
    // Outside the grid, before the battle, layer 10 has nothing: the grid's drag surface is alone.
    EXPECT_FALSE(SteeringRay({3.5f, 0, 4}));
    BroadcastEvent<EventsName::stage2>(engine);
    // The camera's whole range, and the screen's edges beside it with the camera at its limit.
    for (float x : {-CameraController::SideLimit - 5, -CameraController::SideLimit, 0.0f,
                    CameraController::SideLimit, CameraController::SideLimit + 5}) {
        auto hit = SteeringRay({x, 0, 1});
        ASSERT_TRUE(hit) << x;
        EXPECT_NEAR(hit->Point.x, x, 1e-3f);
        EXPECT_NEAR(hit->Point.y, 0, 1e-3f);
    }
}

// Tall phones frame the battle from further back and show ground nearer the camera: a press
// low on the screen, where the tutorial's hand shows the first steering, steers there too. The
// portrait screen and wider ones keep the strip they had.
TEST(BattlefieldScreens, APressLowOnAnyPortraitScreenSteers) {
    for (float aspect : {540.0f / 960.0f, 16.0f / 9.0f}) {
        const SteeringPlacement kept = SteeringStrip(aspect, 60);
        EXPECT_EQ(kept.Centre, SteeringGroundCentre);
        EXPECT_EQ(kept.Size, SteeringGroundSize);
    }
    EXPECT_GT(SteeringStrip(390.0f / 844.0f, 60).Size.z, SteeringGroundSize.z);
    testing::TemporaryDataFolder data{"boltsquad-battlefield-screens"};
    LogCapture log;
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(780, 1688), glm::ivec2(720, 1600),
                            glm::ivec2(1080, 2520), glm::ivec2(600, 1600)}) {
        GameSession game({.Seed = 1, .Folder = data.Path()});
        Engine& engine = game.GameEngine();
        Screen::SetSize(engine, size.x, size.y);
        game.Start();
        engine.StepFrames(15);
        Camera& camera = *Camera::Main(engine);
        const SceneObject& view = *camera.GetComponent<CameraController>()->Stage2Point();
        camera.Object().SetPosition(view.Position());
        camera.Object().SetRotation(view.Rotation());
        BroadcastEvent<EventsName::stage2>(engine);
        Physics::SyncTransforms(engine);
        for (float across : {0.05f, 0.5f, 0.95f}) {
            const Ray ray = camera.ScreenPointToRay({across * static_cast<float>(size.x), 0.02f * size.y});
            EXPECT_TRUE(Physics::Raycast(engine, ray.Origin, ray.Direction, 60, SteeringMask))
                << size.x << "x" << size.y << " at " << across;
        }
    }
}

// A press held still steers the squad to stand in line with the point under it, the camera
// following half way, and there it stays: on the screen the squad ends under the finger (or,
// for a point far ahead, below it), whatever the point. Low on the screen the squad comes back
// only as far as its band keeps the leader's bar in the picture.
TEST_F(BattlefieldTest, APressHeldStillPutsTheSquadInLineWithItAndNothingDrifts) {
    BotsParent* squad = BotsParent::Instance(engine);
    ASSERT_NE(squad, nullptr);
    BroadcastEvent<EventsName::stage2>(engine);
    engine.StepSeconds(CameraController::FlyInSeconds + 0.1f);
    CameraController* controller = MainCamera().GetComponent<CameraController>();
    ASSERT_TRUE(controller->InBattleView());
    EXPECT_LT(glm::length(MainCamera().Object().Position() - BattleViewPoint().Position()), 1e-3f);

    // Each press starts with the squad in the middle and the camera following it there.
    const glm::vec3 ground[] = {{0, 0, 1},  {1.5f, 0, 1}, {-2, 0, 1},   {3.5f, 0, 1},
                                {1, 0, 20}, {-9, 0, 1},   {0, 0, -2.5f}};
    for (const glm::vec3 g : ground) {
        squad->SetTargetPosition(glm::vec3(0));
        squad->Object().SetPosition(glm::vec3(0));
        engine.StepFrames(1);
        const glm::vec2 at(MainCamera().WorldToScreenPoint(g));
        Input::System(engine).SetPointer(at);
        Input::System(engine).PressPrimary();
        engine.StepSeconds(3);
        const float settled = squad->Object().Position().x;
        const float expected = std::clamp(CameraController::SquadXSeenBesideCamera(g.x), -BotsParent::MaxSide,
                                          BotsParent::MaxSide);
        EXPECT_NEAR(settled, expected, 0.05f) << g.x << ", " << g.z;
        EXPECT_NEAR(MainCamera().Object().Position().x, CameraController::FollowX(settled), 1e-4f);
        // On the screen the point under the finger is in line with the squad.
        if (std::abs(expected) < BotsParent::MaxSide) {
            EXPECT_NEAR(MainCamera().WorldToScreenPoint({settled, 0, g.z}).x, at.x, 2) << g.x << ", " << g.z;
        }
        // Held on, nothing drifts.
        engine.StepSeconds(2);
        EXPECT_NEAR(squad->Object().Position().x, settled, 1e-4f);
        // Low on the screen the squad stops where the leader's bar is still in the picture.
        const PlayerBot* leader = squad->PlayerBots().front().Get();
        ASSERT_NE(leader, nullptr);
        EXPECT_GT(MainCamera().WorldToScreenPoint(leader->HealthBarObject()->Position()).y,
                  0.05f * Screen::Height(engine));
        Input::System(engine).ReleasePrimary();
        engine.StepFrames(2);
    }
    // Released, everything stays.
    const glm::vec3 resting = squad->Object().Position();
    engine.StepSeconds(1);
    EXPECT_EQ(squad->Object().Position(), resting);
}

// Every point of the ground that the battle view shows, and that no interface element covers,
// steers, for every window shape from 9:21 to 1280 × 400: a camera that stands back for a tall
// screen still reaches the far ground.
struct WindowShape {
    const char* Name;
    int Width, Height;
};

class SteeringShapeTest : public ::testing::TestWithParam<WindowShape> {
protected:
    testing::TemporaryDataFolder _data{"boltsquad-steering-shapes"};
    LogCapture _log;
    GameSession game{{.Seed = 1, .Folder = _data.Path()}};
    Engine& engine = game.GameEngine();

    // A game in a window of the case's shape, its battle started and the camera in the battle view.
    void StartTheBattle() {
        Screen::SetSize(engine, GetParam().Width, GetParam().Height);
        game.Start();
        engine.StepFrames(15);
        UIManager::Instance(engine)->OnStart();
        engine.StepSeconds(CameraController::FlyInSeconds + 0.1f);
    }
};

TEST_P(SteeringShapeTest, EveryShownPointOfTheGroundSteers) {
    StartTheBattle();
    Camera& camera = *Camera::Main(engine);
    // The view stays the battle view while the presses are tried.
    camera.GetComponent<CameraController>()->SetEnabled(false);
    std::vector<glm::vec3> steered;
    engine.Events().AddListener(
        EventKey(EventsName::onArea1),
        Delegate<void(glm::vec3)>::Keyed(this, "steered", [&](glm::vec3 p) { steered.push_back(p); }));
    // Screen points across the whole screen; each whose ray meets the ground (within the plate,
    // which reaches into the fog) must steer to that ground point.
    const glm::vec3 low = SteeringGroundCentre - SteeringGroundSize * 0.5f;
    const glm::vec3 high = SteeringGroundCentre + SteeringGroundSize * 0.5f;
    const glm::vec2 size = Screen::Size(engine);
    int tried = 0;
    for (int i = 0; i <= 8; ++i)
        for (int k = 0; k <= 12; ++k) {
            const glm::vec2 screen{1 + (size.x - 2) * i / 8.0f, 1 + (size.y - 2) * k / 12.0f};
            const Ray ray = camera.ScreenPointToRay(screen);
            if (ray.Direction.y > -0.05f) continue;  // the sky, or ground at the horizon
            const glm::vec3 world = ray.GetPoint((high.y - ray.Origin.y) / ray.Direction.y);
            if (world.x < low.x || world.x > high.x || world.z < low.z || world.z > high.z) continue;
            steered.clear();
            Input::System(engine).SetPointer(screen);
            Input::System(engine).PressPrimary();
            engine.StepFrames(2);
            const bool covered = Input::System(engine).PrimaryPressOnWidget();
            Input::System(engine).ReleasePrimary();
            engine.StepFrames(2);
            if (covered) continue;
            ++tried;
            ASSERT_FALSE(steered.empty())
                << "(" << world.x << ", " << world.z << ") on screen at " << screen.x << ", " << screen.y;
            EXPECT_LT(std::abs(steered.front().x - world.x), 0.5f);
        }
    EXPECT_GT(tried, 20);
}

// Wherever a press takes the squad (the screen's corners and middle), its leader and the
// leader's health bar stay in the picture, at every window shape.
TEST_P(SteeringShapeTest, TheLeaderAndItsBarStayInThePicture) {
    StartTheBattle();
    Camera& camera = *Camera::Main(engine);
    const PlayerBot* leader = BotsParent::Instance(engine)->PlayerBots().front().Get();
    ASSERT_NE(leader, nullptr);
    const glm::vec2 size = Screen::Size(engine);
    for (const glm::vec2 share : {glm::vec2(0.02f, 0.02f), glm::vec2(0.98f, 0.02f), glm::vec2(0.5f, 0.3f),
                                  glm::vec2(0.02f, 0.6f), glm::vec2(0.98f, 0.6f)}) {
        Input::System(engine).SetPointer(size * share);
        Input::System(engine).PressPrimary();
        engine.StepSeconds(3);
        Input::System(engine).ReleasePrimary();
        engine.StepFrames(2);
        for (const glm::vec3 point : {leader->HealthBarObject()->Position() - glm::vec3(0, 0.07f, 0),
                                      leader->Object().Position() + glm::vec3(0, 1.5f, 0)}) {
            const glm::vec3 s = camera.WorldToScreenPoint(point);
            EXPECT_TRUE(s.z > 0 && s.x > 0 && s.x < size.x && s.y > 0 && s.y < size.y)
                << "pressed at " << share.x << ", " << share.y << ": seen at " << s.x << ", " << s.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SteeringShapeTest,
    ::testing::Values(WindowShape{"Tall9x21", 1080, 2520}, WindowShape{"Phone9x20", 1080, 2400},
                      WindowShape{"Portrait9x16", 1080, 1920}, WindowShape{"Tablet3x4", 1536, 2048},
                      WindowShape{"Square", 1200, 1200}, WindowShape{"Tablet4x3", 2048, 1536},
                      WindowShape{"Wide16x9", 1920, 1080}, WindowShape{"Strip1280x400", 1280, 400}),
    [](const auto& info) { return std::string(info.param.Name); });

// A press held on the ground from the battle's start steers nothing while the camera flies to
// the battle view (the point under the pointer is not yet where the player will see it), and
// steers as soon as it stands there.
TEST_F(BattlefieldTest, APressDuringTheFlightSteersOnlyOnceTheCameraStandsInTheBattleView) {
    BotsParent* squad = BotsParent::Instance(engine);
    CameraController* controller = MainCamera().GetComponent<CameraController>();
    ASSERT_NE(squad, nullptr);
    BroadcastEvent<EventsName::stage2>(engine);
    Input::System(engine).SetPointer(glm::vec2(MainCamera().WorldToScreenPoint({4, 0, 1})));
    Input::System(engine).PressPrimary();
    for (int frame = 0; frame < 60 * 6 && !controller->InBattleView(); ++frame) {
        engine.Step(1.0f / 60);
        if (!controller->InBattleView()) {
            ASSERT_EQ(squad->TargetPosition().x, 0) << "frame " << frame;
        }
    }
    ASSERT_TRUE(controller->InBattleView());
    engine.StepFrames(3);
    EXPECT_GT(squad->TargetPosition().x, 1);
}

// The documented flow plays as its comments say.
TEST(BattlefieldScript, StartAndSteerFlowsAsDocumented) {
    testing::TemporaryDataFolder data{"boltsquad-steer-script"};
    LogCapture log;
    std::ifstream in(std::string(BOLTSQUAD_SOURCE_DIR) + "/docs/scripts/start-and-steer.txt");
    ASSERT_TRUE(in) << "docs/scripts/start-and-steer.txt is missing";
    std::stringstream text;
    text << in.rdbuf();
    const ScriptResult result = PlayScript(text.str(), {.Seed = 1, .Folder = data.Path()});
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 2u);
    const auto flown = nlohmann::json::parse(result.Dumps[0]);
    const auto steered = nlohmann::json::parse(result.Dumps[1]);
    EXPECT_NE(std::find(flown["events"].begin(), flown["events"].end(), "stage2"), flown["events"].end());
    const CameraPlacement view = BattleView(540.0f / 960.0f);
    EXPECT_NEAR(static_cast<double>(flown["camera"][1]), view.Position.y, 1e-2);
    EXPECT_NEAR(static_cast<double>(flown["camera"][2]), view.Position.z, 1e-2);
    EXPECT_GT(static_cast<double>(steered["camera"][0]), static_cast<double>(flown["camera"][0]) + 1);
    EXPECT_GT(static_cast<double>(steered["squadTarget"][0]), 1);
    EXPECT_TRUE(result.Problems.empty());
}

}  // namespace
}  // namespace boltsquad
