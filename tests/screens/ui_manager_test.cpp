#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "content/content.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/ui_text.h"
#include "progress/score.h"
#include "screens/ui_manager.h"
#include "squad/bots_parent.h"
#include "squad/next_grid.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

class GameScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Seed(5); }
    // The game scene after its load and the leader's placement.
    void StartGame() {
        RegisterContent();
        _engine.LoadScene(GameSceneIndex);
        _engine.StepFrames(12);
        ASSERT_NE(UIManager::Instance(), nullptr);
        ASSERT_NE(Score::Instance(), nullptr);
    }
    int SquadSize() { return BotsParent::Instance()->SquadSize(); }

    testing::TemporaryDataFolder _data{"boltsquad-ui"};
    LogCapture _log;
    Engine _engine;
};

struct Purchase {
    int Money;
    bool Bought;
    int MoneyAfter;
};

TEST_F(GameScreenTest, GetFightersTakesThePriceAsFarAsTheMoneyGoes) {
    StartGame();
    for (Purchase p : {Purchase{0, false, 0}, Purchase{40, true, 0}, Purchase{250, true, 150}}) {
        Score::Instance()->SetScoreValue(p.Money);
        int before = SquadSize();
        UIManager::Instance()->CreateRandomBot();
        _engine.Step(1.0f / 60);
        EXPECT_EQ(SquadSize() - before, p.Bought ? 1 : 0) << "with " << p.Money;
        EXPECT_EQ(Score::Instance()->Money(), p.MoneyAfter) << "with " << p.Money;
    }
}

TEST_F(GameScreenTest, AFullGridTakesNoMoney) {
    StartGame();
    Score::Instance()->SetScoreValue(1000000);
    while (InstanceOf<NextGrid>()->CheckAboutEmptyPlace()) UIManager::Instance()->CreateRandomBot();
    int money = Score::Instance()->Money();
    int squad = SquadSize();
    UIManager::Instance()->CreateRandomBot();
    EXPECT_EQ(Score::Instance()->Money(), money);
    EXPECT_EQ(SquadSize(), squad);
}

TEST_F(GameScreenTest, CountersFormatTheirNumbers) {
    EXPECT_EQ(FormatBotsCount(1), "01");
    EXPECT_EQ(FormatBotsCount(12), "12");
    EXPECT_EQ(FormatBotsCount(100), "100");
    StartGame();
    UIManager& ui = *UIManager::Instance();
    ui.AddBotsCount();
    EXPECT_EQ(ui.BotsCount(), 2);
    ui.RemoveBotsCount();
    ui.RemoveBotsCount();
    EXPECT_EQ(ui.BotsCount(), 0);
}

TEST_F(GameScreenTest, AClickOnTheButtonBuysAFighterIntoTheFirstFreeCell) {
    ScriptResult result = PlayScript("wait 12\nclick GetFightersButton\nwait 2\ndump\n");
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 1u);
    auto dump = nlohmann::json::parse(result.Dumps[0]);
    ASSERT_EQ(dump["squad"].size(), 2u);
    EXPECT_EQ(dump["squad"][1]["rank"], "slave");
    EXPECT_EQ(dump["squad"][1]["cell"], nlohmann::json::array({0, 0, 0}));
    EXPECT_EQ(dump["money"].get<int>() + UIManager::FighterPrice, 300);
}

// Before the squad is in place (the record loads at 0.05 s, a fresh game's leader comes at
// 0.1 s) a purchase would be lost from the record or take the leader's place: it waits.
TEST_F(GameScreenTest, AClickBeforeTheSquadIsInPlaceBuysNothing) {
    ScriptResult result = PlayScript("wait 1\nclick GetFightersButton\nwait 12\ndump\n");
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 1u);
    auto dump = nlohmann::json::parse(result.Dumps[0]);
    ASSERT_EQ(dump["squad"].size(), 1u);
    EXPECT_EQ(dump["squad"][0]["rank"], "master");
    EXPECT_EQ(dump["money"], 300);
}

TEST_F(GameScreenTest, TheDocumentedScriptBuysTwoFightersAndMergesThem) {
    std::ifstream in(std::string(BOLTSQUAD_SOURCE_DIR) + "/docs/scripts/buy-and-merge.txt");
    ASSERT_TRUE(in) << "docs/scripts/buy-and-merge.txt is missing";
    std::stringstream text;
    text << in.rdbuf();
    Random::Seed(1);
    ScriptResult result = PlayScript(text.str());
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 2u);
    auto bought = nlohmann::json::parse(result.Dumps[0]);
    auto merged = nlohmann::json::parse(result.Dumps[1]);
    ASSERT_EQ(bought["squad"].size(), 3u);
    EXPECT_EQ(bought["squad"][1]["weapon"], bought["squad"][2]["weapon"]);
    ASSERT_EQ(merged["squad"].size(), 2u);
    EXPECT_EQ(merged["squad"][1]["level"], 1);
    EXPECT_EQ(merged["squad"][1]["cell"], nlohmann::json::array({0, 0, 0}));
    EXPECT_EQ(merged["occupied"], nlohmann::json::parse("[[0,0,0],[1,0,0]]"));
}

// The main screen plays the wave manager's stage label, counting the wave manager's stages.
TEST_F(GameScreenTest, TheStageLabelShowsTheWaveManagersStages) {
    StartGame();
    SceneObject& labelObject = CreateObject("StageText");
    Text& label = labelObject.AddComponent<Text>("", 40);
    UIManager::Instance()->SetStageText(&label);
    IStageLabel* role = FindRole<IStageLabel>();
    ASSERT_EQ(role, UIManager::Instance());
    role->SetStage(2);
    EXPECT_EQ(label.Value, "STAGE 2/4");
    role->HideStage();
    EXPECT_FALSE(labelObject.ActiveSelf());
}

}  // namespace
}  // namespace boltsquad
