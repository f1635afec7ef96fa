#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/haptics.h"
#include "squad_scene.h"

namespace boltsquad::testing {
namespace {

using NextGridTest = SquadScene;

TEST_F(NextGridTest, FirstFrameLowersTheSnappingDistanceAndBuildsCellsInOrder) {
    Build(true, {2, 2, 3}, {1, 0.4f, 1});
    engine.Step(Dt);
    EXPECT_FLOAT_EQ(grid->SnappingDistance(), 0.4f);
    ASSERT_EQ(grid->GridPointPositions().size(), 2u);
    GridPlace* cell = grid->PlaceAt({1, 1, 2});
    ASSERT_NE(cell, nullptr);
    const glm::vec3 expected = glm::vec3(GridOriginX, 0, GridOriginZ) + glm::vec3(1, 0.4f, 2);
    EXPECT_LT(glm::distance(cell->Object().Position(), expected), 1e-5f);
    EXPECT_EQ(grid->PlaceAt({2, 0, 0}), nullptr);
    // The cells (0, j, 0) and (0, j, 2) go to the tutorial for every j, the largest j last.
    EXPECT_EQ(tutorial->Point1, (std::vector<PlaceID>{{0, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(tutorial->Point2, (std::vector<PlaceID>{{0, 0, 2}, {0, 1, 2}}));
}

TEST_F(NextGridTest, FreshGamePlacesTheLeaderInCell100AfterATenthOfASecond) {
    Build();
    auto dumps = Play("wait 5\ndump\nwait 2\ndump\n");  // 0.083 s, then 0.117 s
    EXPECT_NE(dumps[0].find("\"squad\":[]"), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[0].find("\"events\":[\"gridPointsCreated\",\"loaded\"]"), std::string::npos) << dumps[0];
    ASSERT_EQ(roster->PlayerBots().size(), 1u);
    PlayerBot* leader = Member(0);
    EXPECT_EQ(leader->BotRang(), BotRang::master);
    EXPECT_EQ(leader->BotModel->Place, PlaceID(1, 0, 0));
    EXPECT_EQ(leader->BotModel->ID, 1.0);
    EXPECT_EQ(Model().BotModels.Count(), 1u);
    EXPECT_NE(dumps[1].find("\"cell\":[1,0,0],\"position\":[-1.0,0.0,0.0]"), std::string::npos) << dumps[1];
    EXPECT_NE(dumps[1].find("\"occupied\":[[1,0,0]]"), std::string::npos) << dumps[1];
    ExpectConsistent();
}

TEST_F(NextGridTest, RestoredSquadGetsNoExtraLeader) {
    MainModel saved;
    saved.FirstStart = false;
    saved.BotModels.Add(1, Record(1, BotRang::master, WeaponID::machinegun, {2, 0, 1}, 0));
    Save(saved);
    Build();
    Play("wait 30\n");
    ASSERT_EQ(roster->PlayerBots().size(), 1u);
    EXPECT_EQ(Member(0)->BotModel->Place, PlaceID(2, 0, 1));
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{{2, 0, 1}}));
}

TEST_F(NextGridTest, NearestCellSearchSnapsWithinTheDistanceAndTicksOncePerNewCell) {
    Build();
    engine.Step(Dt);
    SceneObject& held = CreateObject(engine, "Held");
    PlaceableObject& placeable = held.AddComponent<PlaceableObject>();
    grid->SetPlaceableObject(placeable);
    const glm::vec3 c100 = grid->PlaceAt({1, 0, 0})->Object().Position();
    const glm::vec3 c200 = grid->PlaceAt({2, 0, 0})->Object().Position();

    EXPECT_EQ(grid->FindNearestPoint(c100 + glm::vec3(0.3f, 0, 0)), c100);
    EXPECT_EQ(grid->NearestPoint(), grid->PlaceAt({1, 0, 0}));
    EXPECT_EQ(placeable.LastPosition(), c100);
    EXPECT_EQ(grid->FindNearestPoint(c100 + glm::vec3(0, 0, 0.2f)), c100);  // same cell: no new tick
    EXPECT_EQ(Haptics::Recorded(engine).size(), 1u);
    EXPECT_FALSE(grid->OnGridPoint());

    // 0.6 from every cell: the raw point, and the cell taken before stays the nearest point.
    const glm::vec3 between = c100 + glm::vec3(0.5f, 0, 0.33f);
    EXPECT_EQ(grid->FindNearestPoint(between), between);
    EXPECT_EQ(grid->NearestPoint(), grid->PlaceAt({1, 0, 0}));

    EXPECT_EQ(grid->FindNearestPoint(c200 - glm::vec3(0.1f, 0, 0)), c200);
    EXPECT_EQ(Haptics::Recorded(engine).size(), 2u);
}

TEST_F(NextGridTest, AddPlaceableUsesTheFirstFreeCellAndAnswers111WhenFull) {
    Build(false, {1, 1, 3});
    engine.Step(Dt);
    std::vector<PlaceableObject*> objects;
    for (int n = 0; n < 4; ++n) objects.push_back(&CreateObject(engine, "P").AddComponent<PlaceableObject>());
    grid->AddPlaceable(*objects[0], PlaceID(0, 0, 0));
    grid->AddPlaceable(*objects[1], PlaceID(0, 0, 1));
    EXPECT_EQ(grid->AddPlaceable(*objects[2]), PlaceID(0, 0, 2));
    EXPECT_EQ(objects[2]->GetGridPlace(), grid->PlaceAt({0, 0, 2}));
    EXPECT_EQ(objects[2]->Object().Position(), grid->PlaceAt({0, 0, 2})->Object().Position());
    EXPECT_FALSE(grid->CheckAboutEmptyPlace());
    EXPECT_EQ(grid->AddPlaceable(*objects[3]), PlaceID(1, 1, 1));
    EXPECT_EQ(objects[3]->GetGridPlace(), nullptr);
    // A place outside the grid is refused, not indexed.
    grid->AddPlaceable(*objects[3], PlaceID(0, 0, 3));
    EXPECT_TRUE(log.Contains("outside the grid"));
    EXPECT_EQ(objects[3]->GetGridPlace(), nullptr);
}

// The grid is the one writer of occupancy: a placeable put into a cell leaves its old cell free,
// and a placeable leaving the grid frees its cell only while it still occupies it.
TEST_F(NextGridTest, OccupyMovesAPlaceableAndVacateFreesOnlyItsOwnCell) {
    Build(false, {1, 1, 3});
    engine.Step(Dt);
    GridPlace& first = *grid->PlaceAt({0, 0, 0});
    GridPlace& second = *grid->PlaceAt({0, 0, 1});
    PlaceableObject& a = CreateObject(engine, "A").AddComponent<PlaceableObject>();
    PlaceableObject& b = CreateObject(engine, "B").AddComponent<PlaceableObject>();
    grid->Occupy(first, a);
    EXPECT_FALSE(first.Empty());
    EXPECT_EQ(first.Placeable(), &a);
    EXPECT_EQ(a.GetGridPlace(), &first);
    grid->Occupy(second, a);
    EXPECT_TRUE(first.Empty());
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{{0, 0, 1}}));

    grid->Occupy(first, b);
    grid->Vacate(a);
    EXPECT_TRUE(second.Empty());
    EXPECT_EQ(second.Placeable(), &a);  // the cell still names what stood there
    grid->Occupy(second, b);            // b moves on: its first cell is free again
    grid->Vacate(a);                    // a no longer stands in `second`: b keeps it
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{{0, 0, 1}}));
    EXPECT_EQ(second.Placeable(), &b);
}

}  // namespace
}  // namespace boltsquad::testing
