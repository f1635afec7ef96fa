#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/battle_outcome.h"
#include "combat/coin.h"
#include "combat/coins_manager.h"
#include "combat/player_general_bot.h"
#include "enemy_fixture.h"
#include "engine/core/data_folder.h"
#include "engine/core/event_bus.h"
#include "progress/save_load_system.h"
#include "support/temp_data_folder.h"

namespace boltsquad::testing {
namespace {

// A battle without fighters: the wave manager with its outcome, a stage label, a coin shower
// with 20 spots, and a progress record at the level under test.
class WavesTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        DataFolder::Set(engine, folder.Path());
        CreateObject(engine, "Store").AddComponent<SaveLoadSystem>();
        engine.StepSeconds(0.1f, Dt);
        SceneObject& object = CreateObject(engine, "Waves");
        waves = &object.AddComponent<EnemyBotsManager>();
        outcome = &object.AddComponent<BattleOutcome>();
        waves->SetMaxStages(4);
        label = &CreateObject(engine, "Label").AddComponent<StageLabelStandIn>();
        SceneObject& coin = MakeTemplate("Coin");
        coin.AddComponent<Coin>();
        coins = &CreateObject(engine, "Coins").AddComponent<CoinsManager>();
        coins->SetCoinTemplate(&coin);
        for (int n = 0; n < 20; ++n) {
            SceneObject& spot = CreateObject("Spot", &coins->Object());
            spot.SetPosition({static_cast<float>(n % 5) - 2, 0, 5.0f + static_cast<float>(n / 5)});
            coins->AddPoint(spot);
        }
        for (const char* key : {"win", "lose"})
            engine.Events().AddListener(
                key, Delegate<void()>::Keyed(this, key, [this, key] { heard.push_back(key); }));
    }

    void Start(int level) {
        SaveLoadSystem::Instance(engine)->Model.Level = level;
        engine.Events().Broadcast("stage2");
        waves->StartFirstStage();
    }
    void KillAll() {
        for (EnemyBotBase* bot : LiveEnemies(*waves)) bot->Die();
    }
    int Coins() {
        int n = 0;
        for (const auto& o : engine.Scene().Objects()) n += o->GetComponent<Coin>() && !o->IsDestroyPending();
        return n;
    }
    int Count(const std::string& key) {
        return static_cast<int>(std::count(heard.begin(), heard.end(), key));
    }

    // A leader standing in front of the enemies.
    PlayerGeneralBot& Leader() {
        SceneObject& object = CreateObject(engine, "Leader");
        object.SetActive(false);  // authored before its creation step, as a template would be
        auto& leader = object.AddComponent<PlayerGeneralBot>();
        leader.SetRank(BotRang::master);
        leader.SetTeam(Team(TeamIndex::MyTeam));
        object.SetActive(true);
        return leader;
    }

    testing::TemporaryDataFolder folder{"boltsquad-waves"};
    EnemyBotsManager* waves = nullptr;
    BattleOutcome* outcome = nullptr;
    StageLabelStandIn* label = nullptr;
    CoinsManager* coins = nullptr;
    std::vector<std::string> heard;
};

// ---- The stage table with four regular stages

struct StageRow {
    int Coins;               // paid when the stage is cleared
    std::string LabelAfter;  // what the label shows once it is cleared ("" for no change)
};

struct StageTableCase {
    const char* Name;
    int Level;
    std::vector<StageRow> Rows;  // one per group played, in order
};

const StageTableCase StageTables[] = {
    {"Level1", 1, {{5, "2"}, {5, "3"}, {5, "4"}, {0, ""}}},
    {"Level3", 3, {{15, "2"}, {15, "3"}, {15, "4"}, {15, "hidden"}, {0, ""}}},
};

class StageTableTest : public WavesTest, public ::testing::WithParamInterface<StageTableCase> {};

TEST_P(StageTableTest, StagesLabelsCoinsAndOneWin) {
    const StageTableCase& c = GetParam();
    for (int stage = 1; stage <= 5; ++stage) RegisterGroup(c.Level, stage, 2);
    Start(c.Level);
    EXPECT_TRUE(label->Shown.empty()) << "the first stage leaves the label alone";
    for (std::size_t n = 0; n < c.Rows.size(); ++n) {
        SCOPED_TRACE("group " + std::to_string(n + 1));
        ASSERT_EQ(LiveEnemies(*waves).size(), 2u);
        EXPECT_EQ(Count("win"), 0);
        label->Shown.clear();
        engine.StepSeconds(0.5f, Dt);
        KillAll();
        engine.StepSeconds(1.7f, Dt);  // the whole shower is out, none paid yet
        EXPECT_EQ(Coins(), c.Rows[n].Coins);
        engine.StepSeconds(2.5f, Dt);  // the next group came 4 s after the clear
        const std::vector<std::string> expected = c.Rows[n].LabelAfter.empty()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.Rows[n].LabelAfter};
        EXPECT_EQ(label->Shown, expected);
    }
    EXPECT_EQ(Count("win"), 1);
    EXPECT_EQ(outcome->Phase(), BattlePhase::Won);
    EXPECT_EQ(waves->CurrentStage(), c.Level == 3 ? 5 : 4);
    EXPECT_TRUE(LiveEnemies(*waves).empty());
    engine.StepSeconds(10, Dt);
    EXPECT_EQ(Count("win"), 1);
}

INSTANTIATE_TEST_SUITE_P(MaxStages4, StageTableTest, ::testing::ValuesIn(StageTables),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WavesTest, TwoDeathsInOneFrameAdvanceTheStageOnce) {
    RegisterGroup(1, 1, 3);
    RegisterGroup(1, 2, 1);
    Start(1);
    std::vector<EnemyBotBase*> bots = LiveEnemies(*waves);
    bots[0]->Die();
    engine.StepSeconds(0.5f, Dt);
    bots[1]->Die();
    bots[2]->Die();
    EXPECT_EQ(waves->CurrentStage(), 2);
    EXPECT_EQ(label->Shown, std::vector<std::string>{"2"});
    engine.StepSeconds(1.0f, Dt);
    EXPECT_EQ(Coins(), 5);
    engine.StepSeconds(3.5f, Dt);
    EXPECT_EQ(waves->Groups().size(), 2u);
    EXPECT_EQ(waves->ActiveBotsCount(), 1);
}

TEST_F(WavesTest, TheSecondScenarioBringsTheLastTwoBotsThreeSecondsLater) {
    RegisterGroup(1, 1, 4);
    SceneObject& copy = Instantiate(engine, *Resources::Load(EnemyBotsManager::GroupPath(1, 1)));
    auto& group = *copy.GetComponent<EnemyBotsGroup>();
    engine.Step(Dt);
    group.StartScenario2();
    auto shown = [&] {
        int n = 0;
        for (const auto& bot : group.EnemyBots())
            n += static_cast<EnemyBot1*>(bot.Get())->Root()->ActiveSelf();
        return n;
    };
    EXPECT_EQ(shown(), 2);
    engine.StepSeconds(2.9f, Dt);
    EXPECT_EQ(shown(), 2);
    engine.StepSeconds(0.1f + 2 * Dt, Dt);
    EXPECT_EQ(shown(), 4);
}

// ---- Mended: a missing group

// A stage whose group template is missing counts as cleared, with a warning naming the path: the
// battle goes on to the next stage, and a missing last stage wins.
TEST_F(WavesTest, AMissingGroupCountsAsAClearedStage) {
    waves->SetMaxStages(3);
    RegisterGroup(2, 2, 1);
    Start(2);                                                 // stage 1 of level 2 has no group
    EXPECT_EQ(log.Count("BotsGroup/EnemyBotsGroup_2_1"), 2);  // the load and the manager
    EXPECT_EQ(waves->CurrentStage(), 2);
    EXPECT_EQ(Coins(), 0) << "nothing was cleared by the squad";
    engine.StepSeconds(4.1f, Dt);
    ASSERT_EQ(LiveEnemies(*waves).size(), 1u);
    KillAll();
    engine.StepSeconds(4.1f, Dt);  // stage 3 is missing too
    EXPECT_GE(log.Count("BotsGroup/EnemyBotsGroup_2_3"), 1);
    EXPECT_EQ(Count("win"), 1);
}

// ---- Mended: one battle, one outcome

struct AnnouncedCase {
    const char* Name;
    std::vector<BattlePhase> Results;  // announced in turn
    std::vector<std::string> Heard;
};

class AnnouncedTest : public WavesTest, public ::testing::WithParamInterface<AnnouncedCase> {};

// Whatever is announced after the first result, in whatever order, only the first is heard.
TEST_P(AnnouncedTest, OnlyTheFirstResultIsHeard) {
    for (BattlePhase result : GetParam().Results) BattleOutcome::Announce(engine, result);
    EXPECT_EQ(heard, GetParam().Heard);
}

INSTANTIATE_TEST_SUITE_P(
    Results, AnnouncedTest,
    ::testing::Values(AnnouncedCase{"WinThenLose", {BattlePhase::Won, BattlePhase::Lost}, {"win"}},
                      AnnouncedCase{"LoseThenWin", {BattlePhase::Lost, BattlePhase::Won}, {"lose"}},
                      AnnouncedCase{"WinTwice", {BattlePhase::Won, BattlePhase::Won}, {"win"}},
                      AnnouncedCase{"LoseTwice", {BattlePhase::Lost, BattlePhase::Lost}, {"lose"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The leader falls, and within the half second before "lose" a bullet in flight kills the last
// enemy: the battle stays lost, and "win" is never heard.
TEST_F(WavesTest, AKillAfterTheLeaderFellWinsNothing) {
    waves->SetMaxStages(1);
    RegisterGroup(1, 1, 1);
    PlayerGeneralBot& leader = Leader();
    Start(1);
    engine.StepSeconds(0.5f, Dt);
    leader.ApplyDamage(1000);
    ASSERT_TRUE(leader.Died());
    EXPECT_EQ(outcome->Phase(), BattlePhase::Lost);
    engine.StepSeconds(0.2f, Dt);
    KillAll();
    engine.StepSeconds(2, Dt);
    EXPECT_EQ(heard, std::vector<std::string>{"lose"});
    EXPECT_EQ(Coins(), 0);
}

// After a win the battle is over: hits from bullets still in flight leave the leader standing,
// and a leader that falls all the same raises no "lose".
TEST_F(WavesTest, AfterAWinTheLeaderTakesNoHitAndNoLoseFollows) {
    waves->SetMaxStages(1);
    RegisterGroup(1, 1, 1);
    PlayerGeneralBot& leader = Leader();
    Start(1);
    engine.StepSeconds(0.5f, Dt);
    KillAll();
    ASSERT_EQ(heard, std::vector<std::string>{"win"});
    leader.ApplyDamage(1000);
    EXPECT_FALSE(leader.Died());
    leader.Die();
    engine.StepSeconds(1, Dt);
    EXPECT_EQ(heard, std::vector<std::string>{"win"});
    EXPECT_EQ(outcome->Phase(), BattlePhase::Won);
}

// Once the squad has fallen no enemy fires again, not even one whose flinch was about to end,
// and a group that was on its way does not come.
TEST_F(WavesTest, EnemiesStopFiringOnAFallenSquad) {
    RegisterGroup(1, 1, 1);
    RegisterGroup(1, 2, 2);
    PlayerGeneralBot& leader = Leader();
    Start(1);
    KillAll();  // stage 2 arrives in 4 s
    engine.StepSeconds(4.1f, Dt);
    std::vector<EnemyBotBase*> bots = LiveEnemies(*waves);
    ASSERT_EQ(bots.size(), 2u);
    engine.StepSeconds(1.5f, Dt);
    for (EnemyBotBase* bot : bots) ASSERT_TRUE(bot->Guns().front()->CanFire());
    static_cast<EnemyBot1*>(bots[0])->ApplyDamage(1);  // its guns would come back 2 s later
    leader.ApplyDamage(1000);
    engine.StepSeconds(5, Dt);
    for (EnemyBotBase* bot : bots) EXPECT_FALSE(bot->Guns().front()->CanFire());
    EXPECT_EQ(heard, std::vector<std::string>{"lose"});
}

TEST_F(WavesTest, NoGroupComesAfterTheSquadFellDuringThePause) {
    RegisterGroup(1, 1, 1);
    RegisterGroup(1, 2, 2);
    PlayerGeneralBot& leader = Leader();
    Start(1);
    KillAll();
    engine.StepSeconds(1, Dt);
    leader.ApplyDamage(1000);
    engine.StepSeconds(5, Dt);
    EXPECT_EQ(waves->Groups().size(), 1u);
    EXPECT_TRUE(LiveEnemies(*waves).empty());
}

// The leader announces itself to the wave manager, where coins and enemies look for it.
TEST_F(WavesTest, TheLeaderRegistersWithTheWaveManager) {
    PlayerGeneralBot& leader = Leader();
    EXPECT_EQ(waves->PlayerBot(), &leader);
}

}  // namespace
}  // namespace boltsquad::testing
