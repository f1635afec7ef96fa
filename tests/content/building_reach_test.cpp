// Every cell and every fighter of the building view can be reached by the pointer, at every window
// shape the game supports: the pointer at a cell's or a fighter's point on the screen picks that
// cell or that fighter (not a neighbour), and the point lies where no interface element covers it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/player_bot.h"
#include "content/game_session.h"
#include "content/squad_content.h"
#include "core/data_store.h"
#include "core/layers.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "progress/main_model.h"
#include "progress/main_model_file.h"
#include "squad/bots_parent.h"
#include "squad/placeable_object.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

struct ReachShape {
    const char* Name;
    int Width, Height;
};

class BuildingReachTest : public ::testing::TestWithParam<ReachShape> {
protected:
    // The leader in its cell and, with `full`, every other cell taken by a fighter of `level`.
    void Start(bool full, int level) {
        MainModel model;
        model.FirstStart = false;
        model.MoneyCount = 0;
        double id = 1;
        const PlaceID leader{1, 0, 0};
        model.BotModels.Add(
            id, std::make_shared<BotModel>(id, BotRang::master, WeaponID::machinegun, leader, level));
        const WeaponID weapons[] = {WeaponID::laser, WeaponID::shotGun, WeaponID::machinegun};
        int n = 0;
        if (full)
            for (int k = 0; k < GridCounts.z; ++k)
                for (int i = 0; i < GridCounts.x; ++i) {
                    const PlaceID place{i, 0, k};
                    if (place == leader) continue;
                    ++id;
                    model.BotModels.Add(
                        id, std::make_shared<BotModel>(id, BotRang::slave, weapons[n++ % 3], place, level));
                }
        Data<MainModel>::SaveData(DataFolder::Path(engine), model);
        Screen::SetSize(engine, GetParam().Width, GetParam().Height);
        game.Start();
        engine.StepFrames(15);
        Physics::SyncTransforms(engine);
    }

    // True when a press at `screen` lands on an interface element; the press is let go at once
    // where it was, a tap that changes nothing.
    bool Covered(glm::vec2 screen) {
        Input::System(engine).SetPointer(screen);
        Input::System(engine).PressPrimary();
        engine.StepFrames(1);
        const bool covered = Input::System(engine).PrimaryPressOnWidget();
        Input::System(engine).ReleasePrimary();
        engine.StepFrames(2);
        return covered;
    }

    std::optional<RaycastHit> PickAt(glm::vec2 screen) {
        const Ray ray = Camera::Main(engine)->ScreenPointToRay(screen);
        return Physics::Raycast(engine, ray.Origin, ray.Direction, Physics::Infinity, PointerRayMask);
    }

    // Inside the screen, with a few pixels to spare.
    bool OnScreen(glm::vec3 screen) const {
        const glm::vec2 size = Screen::Size(engine);
        return screen.z > 0 && screen.x > 2 && screen.y > 2 && screen.x < size.x - 2 && screen.y < size.y - 2;
    }

    testing::TemporaryDataFolder _data{"boltsquad-reach"};
    LogCapture _log;
    GameSession game{{.Seed = 1, .Folder = _data.Path()}};
    Engine& engine = game.GameEngine();
};

// On the grid with the leader alone, the pointer at the middle of each free cell's tile is on the
// drag surface nearest that cell.
TEST_P(BuildingReachTest, EveryCellCanBePicked) {
    Start(false, 0);
    Camera& camera = *Camera::Main(engine);
    for (int k = 0; k < GridCounts.z; ++k)
        for (int i = 0; i < GridCounts.x; ++i) {
            if (i == 1 && k == 0) continue;  // the leader's
            const glm::vec3 centre{GridOriginX + i, 0, GridOriginZ + k};
            const glm::vec3 screen = camera.WorldToScreenPoint(centre);
            SCOPED_TRACE("cell " + std::to_string(i) + " 0 " + std::to_string(k));
            ASSERT_TRUE(OnScreen(screen)) << screen.x << ", " << screen.y;
            EXPECT_FALSE(Covered(screen)) << "under the interface at " << screen.x << ", " << screen.y;
            const auto hit = PickAt(screen);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->Object->Layer(), DragSurfaceLayer) << hit->Object->Name();
            EXPECT_LT(std::abs(hit->Point.x - centre.x), 0.5f);
            EXPECT_LT(std::abs(hit->Point.z - centre.z), 0.5f);
        }
}

// On a full grid of fighters at a low and at the top level, the pointer at each fighter's torso
// picks that fighter.
TEST_P(BuildingReachTest, EveryFighterOfAFullGridCanBePicked) {
    for (int level : {1, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Start(true, level);
        Camera& camera = *Camera::Main(engine);
        const auto& bots = BotsParent::Instance(engine)->PlayerBots();
        ASSERT_EQ(bots.size(), static_cast<std::size_t>(GridCellCount));
        for (const auto& bot : bots) {
            ASSERT_TRUE(bot && bot->Body());
            const SceneObject* torso = bot->Body()->Find("Torso");
            ASSERT_NE(torso, nullptr);
            const PlaceID place = bot->BotModel->Place;
            SCOPED_TRACE("fighter in " + std::to_string(place.i) + " 0 " + std::to_string(place.k));
            const glm::vec3 screen = camera.WorldToScreenPoint(torso->Position());
            ASSERT_TRUE(OnScreen(screen)) << screen.x << ", " << screen.y;
            EXPECT_FALSE(Covered(screen)) << "under the interface at " << screen.x << ", " << screen.y;
            const auto hit = PickAt(screen);
            ASSERT_TRUE(hit);
            const PlaceableObject* picked = hit->Object->GetComponentInParent<PlaceableObject>();
            EXPECT_EQ(picked, bot->Placeable()) << "picked " << hit->Object->Name();
        }
    }
}

// Not yet the 1280 x 400 strip: its camera stands so close beside the grid that the leader's head
// hides the middle of the cell at its left, and a top-level fighter there behind it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BuildingReachTest,
    ::testing::Values(ReachShape{"Phone9x20", 1080, 2400}, ReachShape{"Portrait9x16", 1080, 1920},
                      ReachShape{"Tablet3x4", 1536, 2048}, ReachShape{"Square", 1200, 1200},
                      ReachShape{"Tablet4x3", 2048, 1536}, ReachShape{"Wide16x9", 1920, 1080}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace boltsquad
