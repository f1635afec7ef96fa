/*
 * Starts a whole game session on a temporary data folder and checks the building scene it
 * produces. One test projects each grid cell to the screen and casts a ray back through that
 * point; the other reads the one-line summary of the state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "content/game_scene.h"
#include "content/game_session.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "squad/bots_parent.h"
#include "squad/next_grid.h"
#include "squad/placeables_system.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override { game.Start(); }
    // Declaration order matters: the session takes its path from this folder and is destroyed
    // before it, and the engine reference needs the session.
    testing::TemporaryDataFolder _data{"boltsquad-scene"};
    LogCapture _log;
    GameSession game{{.Seed = 1, .Folder = _data.Path()}};
    Engine& engine = game.GameEngine();
};

// Every cell is in view of the building camera, shows a tile, and has the drag surface under it
// where the pointer ray through the cell lands.
TEST_F(GameSceneTest, EveryCellIsSeenDrawnAndOverTheDragSurface) {
    engine.StepFrames(2);
    Camera* camera = Camera::Main(engine);
    NextGrid* grid = InstanceOf<NextGrid>(engine);
    ASSERT_TRUE(camera && grid && PlaceablesSystem::Instance(engine) && BotsParent::Instance(engine));
    int cells = 0;
    for (const auto& plane : grid->GridPointPositions())
        for (const auto& row : plane)
            for (const auto& handle : row) {
                ++cells;
                const glm::vec3 world = handle->Object().Position();
                const glm::vec3 screen = camera->WorldToScreenPoint(world);
                // A point behind the camera can also project inside the viewport, so depth is
                // checked as well.
                EXPECT_GT(screen.z, 0);
                EXPECT_TRUE(screen.x > 0 && screen.x < camera->Viewport().x && screen.y > 0 &&
                            screen.y < camera->Viewport().y);
                MeshRenderer* tile = handle->Object().GetComponentInChildren<MeshRenderer>();
                ASSERT_NE(tile, nullptr);
                EXPECT_TRUE(tile->IsDrawn());
                const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
                // The mask leaves only the drag surface, so a fighter or tile in front cannot take
                // the hit.
                auto hit = Physics::Raycast(engine, ray.Origin, ray.Direction, Physics::Infinity,
                                            LayerMask({DragSurfaceLayer}));
                ASSERT_TRUE(hit);
                EXPECT_LT(glm::length(hit->Point - world), 1e-3f);
            }
    // Without this count an empty grid would pass, as the loops would check nothing.
    EXPECT_EQ(cells, 15);
}

TEST_F(GameSceneTest, SummaryNamesMoneyLevelAndSquadSize) {
    engine.StepFrames(10);
    // The regex must match the whole string, so nothing about a battle may follow the squad size;
    // the amount of money is left open.
    EXPECT_THAT(DescribeGameState(engine), ::testing::MatchesRegex("money [0-9]+, level 1, squad 1"));
}

}  // namespace
}  // namespace boltsquad
