#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "content/content.h"
#include "content/game_scene.h"
#include "content/game_snapshot.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "squad/next_grid.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

// The summary and the dump are two formats of one snapshot.
TEST(GameSnapshot, TheSummaryAndTheDumpShowTheSameReading) {
    testing::TemporaryDataFolder data{"boltsquad-snapshot"};
    LogCapture log;
    Engine engine;
    RegisterContent();
    engine.LoadScene(GameSceneIndex);
    engine.StepFrames(10);

    const GameSnapshot s = TakeSnapshot(engine);
    ASSERT_TRUE(s.Money && s.Level && s.SquadSize);
    EXPECT_EQ(*s.Level, 1);
    EXPECT_EQ(*s.SquadSize, 1);
    ASSERT_EQ(s.Squad.size(), 1u);
    EXPECT_EQ(s.Squad[0].Rank, BotRang::master);
    EXPECT_EQ(s.Squad[0].Cell, PlaceID(1, 0, 0));
    EXPECT_EQ(s.Squad[0].Position, InstanceOf<NextGrid>()->PlaceAt({1, 0, 0})->Object().Position());
    EXPECT_EQ(s.Occupied, (std::vector<PlaceID>{{1, 0, 0}}));

    EXPECT_EQ(DescribeGameState(engine), "money " + std::to_string(*s.Money) + ", level 1, squad 1");
    auto dump = nlohmann::json::parse(DumpGameState(s, {"loaded"}, {}));
    EXPECT_EQ(dump["money"], *s.Money);
    EXPECT_EQ(dump["level"], 1);
    EXPECT_EQ(dump["squad"][0]["rank"], "master");
    EXPECT_EQ(dump["squad"][0]["cell"], nlohmann::json::parse("[1,0,0]"));
    EXPECT_EQ(dump["occupied"], nlohmann::json::parse("[[1,0,0]]"));
    EXPECT_EQ(dump["events"], nlohmann::json::parse(R"(["loaded"])"));
}

// Without a game scene: the summary says nothing and the dump shows zeros and empty lists.
TEST(GameSnapshot, AnEngineWithoutTheGameHasNothingToShow) {
    Engine engine;
    const GameSnapshot s = TakeSnapshot(engine);
    EXPECT_FALSE(s.Money || s.Level || s.SquadSize);
    EXPECT_TRUE(s.Squad.empty() && s.Occupied.empty());
    EXPECT_EQ(DescribeGameState(engine), "");
    EXPECT_EQ(DumpGameState(s, {}, {}),
              R"({"money":0,"level":0,"squad":[],"occupied":[],"events":[],"log":[]})");
}

}  // namespace
}  // namespace boltsquad
