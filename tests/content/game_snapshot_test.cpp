/*
 * Checks the game's state as read by TakeSnapshot and as written out in two forms, the summary
 * line and the JSON dump. A started session is compared across all three, and an engine without a
 * game gives the empty case. The battle test drives one session through building, the first stage,
 * a cleared stage, the next enemies and defeat, with script runners producing the dumps. Each of
 * its steps relies on the state left by the one before, so they cannot be reordered.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "combat/enemy_bots_manager.h"
#include "combat/player_bot.h"
#include "content/game_scene.h"
#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "squad/next_grid.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

// The summary and the dump are two formats of one snapshot.
TEST(GameSnapshot, TheSummaryAndTheDumpShowTheSameReading) {
    testing::TemporaryDataFolder data{"boltsquad-snapshot"};
    LogCapture log;
    GameSession game({.Seed = 1, .Folder = data.Path()});
    Engine& engine = game.GameEngine();
    game.Start();
    engine.StepFrames(10);

    const GameSnapshot s = TakeSnapshot(engine);
    // These test that a value is present, not that it is nonzero: a squad with no money still
    // passes.
    ASSERT_TRUE(s.Money && s.Level && s.SquadSize);
    EXPECT_EQ(*s.Level, 1);
    EXPECT_EQ(*s.SquadSize, 1);
    ASSERT_EQ(s.Squad.size(), 1u);
    EXPECT_EQ(s.Squad[0].Rank, BotRang::master);
    EXPECT_EQ(s.Squad[0].Cell, PlaceID(1, 0, 0));
    EXPECT_EQ(s.Squad[0].Position, InstanceOf<NextGrid>(engine)->PlaceAt({1, 0, 0})->Object().Position());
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

// Without a scene: the summary says nothing and the dump shows no scene, zeros and empty lists.
TEST(GameSnapshot, AnEngineWithoutTheGameHasNothingToShow) {
    Engine engine;
    const GameSnapshot s = TakeSnapshot(engine);
    EXPECT_FALSE(s.Money || s.Level || s.SquadSize);
    EXPECT_TRUE(s.Squad.empty() && s.Occupied.empty());
    EXPECT_EQ(DescribeGameState(engine), "");
    // Compared as text rather than parsed, so the order of the keys and the lack of spaces are
    // held too.
    EXPECT_EQ(
        DumpGameState(s, {}, {}),
        R"({"scene":null,"money":0,"level":0,"squad":[],"occupied":[],"events":[],"log":[],"sounds":[]})");
}

// The dump's battle: its phase, stage, enemies and coins, and the battle's events among the
// events; the summary shows the battle once it has begun.
TEST(GameSnapshot, TheDumpFollowsTheBattle) {
    testing::TemporaryDataFolder data{"boltsquad-snapshot"};
    LogCapture log;
    GameSession game({.Seed = 1, .Folder = data.Path()});
    Engine& engine = game.GameEngine();
    game.Start();
    engine.StepSeconds(0.3f);
    // Runs a script with a runner of its own and returns its last dump. The runner is attached
    // only for this call, so a dump does not list events from earlier calls; the final check for
    // "lose" alone depends on that.
    auto dumpAfter = [&](const char* script) {
        ScriptRunner runner;
        EXPECT_FALSE(runner.Parse(script));
        runner.Attach(engine);
        runner.Run(engine);
        runner.Detach();
        return nlohmann::json::parse(runner.Dumps().back());
    };
    auto killAll = [&] {
        // The groups may hold empty slots, hence the null check.
        for (const auto& group : EnemyBotsManager::Instance(engine)->Groups())
            for (const auto& bot : group->EnemyBots())
                if (bot) bot->Die();
    };

    auto building = dumpAfter("dump\n");
    EXPECT_EQ(building["battle"],
              nlohmann::json::parse(R"({"phase":"building","stage":1,"maxStages":4,"enemies":0,"coins":0})"));
    EXPECT_EQ(DescribeGameState(engine).find("battle"), std::string::npos);
    EXPECT_EQ(building["enemies"], nlohmann::json::array()) << "none on the field before the battle";

    // Written out instead of calling dumpAfter, because the runner must already be attached when
    // "stage2" is broadcast for the event to appear in its dump.
    ScriptRunner starting;
    ASSERT_FALSE(starting.Parse("wait 1\ndump\n"));
    starting.Attach(engine);
    engine.Events().Broadcast("stage2");
    EnemyBotsManager::Instance(engine)->StartFirstStage();
    starting.Run(engine);
    starting.Detach();
    auto fighting = nlohmann::json::parse(starting.Dumps().back());
    EXPECT_EQ(fighting["battle"]["phase"], "battle");
    EXPECT_EQ(fighting["battle"]["enemies"], 3);
    EXPECT_EQ(fighting["events"], nlohmann::json::parse(R"(["stage2"])"));
    // Each enemy on the field with where it stands and its health, as the snapshot reads them.
    const GameSnapshot s = TakeSnapshot(engine);
    ASSERT_TRUE(s.Battle);
    // Equal sizes keep the index below valid in both lists, and the next check keeps the loop from
    // passing without comparing anything.
    ASSERT_EQ(fighting["enemies"].size(), s.Battle->Field.size());
    ASSERT_FALSE(s.Battle->Field.empty());
    for (std::size_t n = 0; n < s.Battle->Field.size(); ++n) {
        // Element 2 of the position is z. The test steps nothing between dump and snapshot, so the
        // tolerance only has to absorb how the numbers are written.
        EXPECT_NEAR(fighting["enemies"][n]["position"][2].get<double>(), s.Battle->Field[n].Position.z, 1e-3);
        EXPECT_GT(fighting["enemies"][n]["health"].get<double>(), 0);
        EXPECT_NEAR(fighting["enemies"][n]["health"].get<double>(), s.Battle->Field[n].Health, 1e-3);
    }
    ASSERT_TRUE(s.Battle->LeaderHealth);
    EXPECT_EQ(*s.Battle->LeaderHealth, PlayerBot::GeneralBot(engine)->Health());

    killAll();
    // The stage number moves on before its enemies arrive: one second after the kill it reads
    // stage 2 with none on the field, and the next group is expected only after the further four
    // seconds.
    auto cleared = dumpAfter("wait 1s\ndump\n");
    EXPECT_EQ(cleared["battle"]["stage"], 2);
    EXPECT_EQ(cleared["battle"]["enemies"], 0);
    EXPECT_EQ(cleared["enemies"], nlohmann::json::array());
    EXPECT_GT(cleared["battle"]["coins"], 0);
    auto paid = dumpAfter("wait 4s\ndump\n");
    EXPECT_GT(paid["battle"]["enemies"], 0);
    // Searched for, not compared as a whole list, so other events may occur during the wait.
    EXPECT_NE(std::find(paid["events"].begin(), paid["events"].end(), "firstScoreDonate"),
              paid["events"].end());
    // The first "battle" is the label and the second the phase; the text stops before the enemy
    // count, which is not fixed here.
    EXPECT_NE(DescribeGameState(engine).find(", battle battle, stage 2/4, enemies "), std::string::npos)
        << DescribeGameState(engine);

    // Far more damage than the leader's health, so the battle is lost within the second that
    // follows; the phase reads "lost" while the event is named "lose".
    PlayerBot::GeneralBot(engine)->ApplyDamage(1e6f);
    auto lost = dumpAfter("wait 1s\ndump\n");
    EXPECT_EQ(lost["battle"]["phase"], "lost");
    EXPECT_EQ(lost["events"], nlohmann::json::parse(R"(["lose"])"));
}

}  // namespace
}  // namespace boltsquad
