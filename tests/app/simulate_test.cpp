#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "app/simulate.h"
#include "app/simulate_policy.h"
#include "app/simulate_report.h"
#include "engine/core/log.h"

namespace boltsquad {
namespace {

// Plays one game with the merger policy and reads its only battle record. The money and level
// checks are inequalities, so they survive changes of balance as long as the policy still spends,
// merges and wins.
TEST(SimulateTest, TheMergerBuysMergesAndWinsTheFirstBattle) {
    LogCapture log;
    GameRecord game = PlayGame("merger", GameSeed(1, 0), 1);
    EXPECT_EQ(game.Error, "");
    // An assertion rather than an expectation, because the next line indexes the first battle and
    // an empty list must end the test here.
    ASSERT_EQ(game.Battles.size(), 1u);
    const BattleRecord& first = game.Battles[0];
    EXPECT_EQ(first.Level, 1);
    EXPECT_EQ(first.Try, 1);
    EXPECT_TRUE(first.Won);
    EXPECT_EQ(first.MoneyBefore, 0) << "it spent what it had";
    // With unmerged fighters at level 1 the sum of levels equals the squad size, so a greater sum
    // can only come from a fighter of a higher level.
    EXPECT_GT(first.LevelsSum, first.SquadSize) << "it merged";
    EXPECT_GT(first.MoneyAfter, first.MoneyBefore) << "the reward";
    EXPECT_GT(game.GameSeconds, first.Seconds);
}

// A battle counts as stalled only when no side has hit the other for a while: a long battle in
// which the squad keeps losing fighters is played to its end, whatever its length.
struct StallCase {
    const char* Name;
    double LastChangeAt;  // the reading changes every second until then, and never after
    double Seconds;       // the battle looked at up to then
    bool Stalled;
};

// Carries no state of its own; each case builds a fresh StallWatch, so no timing leaks from one
// case into the next.
class StallWatchTest : public ::testing::TestWithParam<StallCase> {};

// Feeds the watch one reading per frame up to the case's time and compares the last answer. The
// loop ends at the first stall, so a true answer cannot be overwritten by a later frame.
TEST_P(StallWatchTest, StallsOnlyWithoutHits) {
    const StallCase& c = GetParam();
    StallWatch watch;
    BattleReading reading{1, 15, 5, 2400, 150};
    bool stalled = false;
    for (int frame = 0; frame * ScriptRunner::FrameTime <= c.Seconds && !stalled; ++frame) {
        const double t = frame * ScriptRunner::FrameTime;
        // Only one frame in sixty lowers the health; the frames between repeat the same reading,
        // so the watch has to accept unchanged readings for a while without calling a stall.
        if (t <= c.LastChangeAt && frame % 60 == 0) reading.EnemyHealth -= 1;
        stalled = watch.Stalled(t, reading);
    }
    EXPECT_EQ(stalled, c.Stalled);
}

// The times are built from StallWindow and HardCap, so most cases follow those constants if they
// change. With the last hit at 100, half a window later is still no stall, while a full window
// plus one second is. The last case shows that the cap ends a battle even though hits go on
// landing.
const StallCase StallCases[] = {
    {"HitsUntilTheEnd_FiveMinutes", 300, 300, false},
    {"HitsUntilTheEnd_NearTheCap", 890, 895, false},
    {"NoHitsForHalfTheWindow", 100, 100 + StallWatch::StallWindow / 2, false},
    {"NoHitsForTheWindow", 100, 100 + StallWatch::StallWindow + 1, true},
    {"NoHitsFromTheStart", 0, StallWatch::StallWindow + 1, true},
    {"HitsPastTheCap", 1000, StallWatch::HardCap + 1, true},
};

// The generator turns each case's Name into part of the test's name, which is why the names keep
// to letters, digits and underscores and must differ from one another.
INSTANTIATE_TEST_SUITE_P(Battles, StallWatchTest, ::testing::ValuesIn(StallCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Games whose first battle came to a standstill when the squad's middle stayed in line with the
// last enemy's own guns (the two sides' bullets shooting each other down): the steering now
// moves aside while no hit lands, and the battle is won.
TEST(SimulateTest, TheSteeringMovesOutOfABulletDuel) {
    // Each seed is derived from the game's number, so the same four games are replayed on every
    // run; the trace names the game when an expectation fails.
    for (const int game : {57, 87, 93, 98}) {
        SCOPED_TRACE(game);
        LogCapture log;
        GameRecord record = PlayGame("merger", GameSeed(1, game), 1);
        EXPECT_EQ(record.Error, "");
        ASSERT_EQ(record.Battles.size(), 1u);
        EXPECT_FALSE(record.Battles[0].Stalled);
        EXPECT_TRUE(record.Battles[0].Won);
    }
}

// Each game is a game of its own, so the records do not depend on how many play at once, nor on
// whether they play on threads of one process or each in a worker process.
TEST(SimulateTest, TheRecordsAreTheSameWhateverTheNumberOfJobs) {
    LogCapture log;
    SimulateOptions options;
    options.Games = 3;
    options.Policies = {"buyer"};
    options.BattleCap = 1;
    options.Jobs = 1;
    const std::vector<GameRecord> one = PlayGames(options);
    ASSERT_EQ(one.size(), 3u);
    for (const GameRecord& game : one) {
        EXPECT_EQ(game.Policy, "buyer");
        EXPECT_EQ(game.Error, "");
        ASSERT_EQ(game.Battles.size(), 1u);
    }
    auto same = [&](const std::vector<GameRecord>& other) {
        ASSERT_EQ(other.size(), one.size());
        for (std::size_t n = 0; n < one.size(); ++n)
            EXPECT_EQ(ToJson(other[n]), ToJson(one[n])) << "game " << n;
    };
    options.Jobs = 3;
    same(PlayGames(options));
    options.Jobs = 2;
    options.Isolate = true;
    same(PlayGames(options));
    EXPECT_NE(one[0].Seed, one[1].Seed);
    EXPECT_GT(one[0].Battles[0].SquadSize, 1) << "the buyer bought";
    EXPECT_EQ(one[0].Battles[0].LevelsSum, one[0].Battles[0].SquadSize) << "and never merged";
}

// Builds three finished records by hand: two merger games and one idle game. Each battle starts
// with level, try, won, stalled and seconds. Game a loses level 2 once and wins it on the second
// try, game b stalls there, and game c stalls on level 1.
std::vector<GameRecord> Records() {
    GameRecord a{"merger", 1, true, 600, {}, ""};
    a.Battles = {{1, 1, true, false, 50, 3, 4, 0, 300},
                 {2, 1, false, false, 90, 4, 7, 0, 150},
                 {2, 2, true, false, 110, 4, 7, 150, 550},
                 {3, 1, true, false, 130, 6, 14, 0, 850}};
    GameRecord b{"merger", 2, false, 900, {}, ""};
    b.Battles = {{1, 1, true, false, 70, 3, 4, 0, 300}, {2, 1, false, true, 240, 4, 7, 0, 0}};
    GameRecord c{"idle", 3, false, 300, {}, ""};
    c.Battles = {{1, 1, false, true, 240, 1, 1, 300, 300}};
    return {a, b, c};
}

TEST(SimulateTest, TheTableAndTheJsonGiveTheFiguresPerPolicyAndLevel) {
    const std::vector<GameRecord> games = Records();
    const std::string table = SimulationTable(games, 2, 4);
    EXPECT_NE(table.find("policy merger: 2 games"), std::string::npos) << table;
    EXPECT_NE(table.find("policy idle: 1 games"), std::string::npos) << table;
    // Only the finished game counts towards the median: its 600 seconds are 10.00 minutes, and the
    // unfinished game of 900 seconds is left out.
    EXPECT_NE(table.find("finished 1/2 games, median 10.00 game minutes"), std::string::npos) << table;
    EXPECT_NE(table.find("x real time"), std::string::npos) << table;

    auto json = nlohmann::json::parse(SimulationJson(games, 2, 4));
    // The sum over all three games, finished or not: 600 + 900 + 300 = 1800. Divided by the 2
    // passed as the second argument, it gives the speed of 900.
    EXPECT_EQ(json["gameSeconds"], 1800.0);
    EXPECT_EQ(json["speed"], 900.0);
    const auto& merger = json["policies"][0];
    EXPECT_EQ(merger["policy"], "merger");
    EXPECT_EQ(merger["finished"], 1);
    struct Level {
        int Battles;
        double WinRate, FirstTry;
        int MostTries, Stalled;
        double Median, P90;
    };
    // Level 2 is the telling row. Its battles last 90, 110 and 240 seconds with one win, so the
    // win rate is 1/3, the median 110 and the 90th percentile 240. Neither game won it on the
    // first try, and the win took two tries. For level 1, with 50 and 70 seconds, the median is
    // the lower value, not the mean of 60.
    const Level expected[] = {
        {2, 1.0, 1.0, 1, 0, 50, 70}, {3, 1.0 / 3, 0.0, 2, 1, 110, 240}, {1, 1.0, 1.0, 1, 0, 130, 130}};
    ASSERT_EQ(merger["levels"].size(), 3u);
    for (int n = 0; n < 3; ++n) {
        const auto& l = merger["levels"][n];
        SCOPED_TRACE("level " + std::to_string(n + 1));
        EXPECT_EQ(l["level"], n + 1);
        EXPECT_EQ(l["battles"], expected[n].Battles);
        EXPECT_DOUBLE_EQ(l["winRate"].get<double>(), expected[n].WinRate);
        EXPECT_DOUBLE_EQ(l["firstTryWinRate"].get<double>(), expected[n].FirstTry);
        EXPECT_EQ(l["mostTriesToWin"], expected[n].MostTries);
        EXPECT_EQ(l["stalled"], expected[n].Stalled);
        EXPECT_EQ(l["medianSeconds"], expected[n].Median);
        EXPECT_EQ(l["p90Seconds"], expected[n].P90);
    }
    EXPECT_EQ(json["games"].size(), 3u);
}

TEST(SimulateTest, ThePlotShowsEachPolicysWinRatePerLevel) {
    const std::string svg = SimulationPlot(Records());
    // A reverse search limited to position 0 can match only at the very start, so this checks that
    // the text begins with the tag.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // The brackets around the percentages make each match a whole label; without them "0%" would
    // also be found inside "100%". The 33% is the merger's level 2, the 0% the idle game's level
    // 1.
    for (const char* text :
         {"merger (2 games)", "idle (1 games)", "level 1", "level 3", ">100%<", ">33%<", ">0%<"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace boltsquad
