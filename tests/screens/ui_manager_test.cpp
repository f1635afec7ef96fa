#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "combat/enemy_bots_manager.h"
#include "content/game_session.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "progress/main_model_file.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "screens/button_look.h"
#include "screens/pointer_button.h"
#include "screens/ui_manager.h"
#include "squad/bots_parent.h"
#include "squad/next_grid.h"
#include "support/frame_action.h"
#include "support/temp_data_folder.h"
#include "tutorial/tutorial.h"

namespace boltsquad {
namespace {

using testing::FrameAction;

class GameScreenTest : public ::testing::Test {
protected:
    // The game scene (loaded again when it stands already) after its load and the leader's placement.
    void StartGame() {
        _game.Start();
        engine.StepFrames(12);
        ASSERT_NE(UIManager::Instance(engine), nullptr);
        ASSERT_NE(Score::Instance(engine), nullptr);
    }
    int SquadSize() { return BotsParent::Instance(engine)->SquadSize(); }

    // A game on the test's data folder (for a script of its own).
    GameOptions Game(std::uint64_t seed = 5) const { return {.Seed = seed, .Folder = _data.Path()}; }

    testing::TemporaryDataFolder _data{"boltsquad-ui"};
    LogCapture _log;
    GameSession _game{Game()};
    Engine& engine = _game.GameEngine();
};

struct Purchase {
    int Money;
    bool Bought;
    int MoneyAfter;
};

TEST_F(GameScreenTest, GetFightersTakesThePriceAsFarAsTheMoneyGoes) {
    StartGame();
    for (Purchase p : {Purchase{0, false, 0}, Purchase{40, true, 0}, Purchase{250, true, 150}}) {
        Score::Instance(engine)->SetScoreValue(p.Money);
        int before = SquadSize();
        UIManager::Instance(engine)->CreateRandomBot();
        engine.Step(1.0f / 60);
        EXPECT_EQ(SquadSize() - before, p.Bought ? 1 : 0) << "with " << p.Money;
        EXPECT_EQ(Score::Instance(engine)->Money(), p.MoneyAfter) << "with " << p.Money;
    }
}

TEST_F(GameScreenTest, AFullGridTakesNoMoney) {
    StartGame();
    Score::Instance(engine)->SetScoreValue(1000000);
    while (InstanceOf<NextGrid>(engine)->CheckAboutEmptyPlace())
        UIManager::Instance(engine)->CreateRandomBot();
    int money = Score::Instance(engine)->Money();
    int squad = SquadSize();
    UIManager::Instance(engine)->CreateRandomBot();
    EXPECT_EQ(Score::Instance(engine)->Money(), money);
    EXPECT_EQ(SquadSize(), squad);
}

TEST_F(GameScreenTest, CountersFormatTheirNumbers) {
    EXPECT_EQ(FormatBotsCount(1), "01");
    EXPECT_EQ(FormatBotsCount(12), "12");
    EXPECT_EQ(FormatBotsCount(100), "100");
    StartGame();
    UIManager& ui = *UIManager::Instance(engine);
    ui.AddBotsCount();
    EXPECT_EQ(ui.BotsCount(), 2);
    ui.RemoveBotsCount();
    ui.RemoveBotsCount();
    EXPECT_EQ(ui.BotsCount(), 0);
}

// A main screen on its own: the default number of stages, and a fresh counter's text.
TEST_F(GameScreenTest, AFreshScreenCountsFromOneAndShowsTenStages) {
    struct Case {
        void (UIManager::*Change)();
        const char* Shown;
    };
    for (Case c : {Case{&UIManager::AddBotsCount, "02"}, Case{&UIManager::RemoveBotsCount, "00"}}) {
        SceneObject& object = CreateObject(engine, "Screen");
        UIManager& ui = object.AddComponent<UIManager>();
        Text& count = CreateObject("Count", &object).AddComponent<Text>("", 40);
        Text& stage = CreateObject("Stage", &object).AddComponent<Text>("", 40);
        ui.SetBotsCountText(&count);
        ui.SetStageText(&stage);
        EXPECT_EQ(count.Value, "01");
        (ui.*c.Change)();
        EXPECT_EQ(count.Value, c.Shown);
        ui.SetStage(1);
        EXPECT_EQ(stage.Value, "STAGE 1/10");
        Destroy(object);
        engine.Step(1.0f / 60);
    }
}

// The counter follows the squad: purchases add to it, a merge takes one away.
TEST_F(GameScreenTest, TheFighterCounterShowsTheSquadsSize) {
    // With the seed 1 the first purchase of a scene is a machine gunner, and so is the second.
    ScriptResult result = PlayScript(
        "wait 12\ndump\nclick GetFightersButton\nwait 30\nclick GetFightersButton\nwait 2\ndump\n"
        "press world -2 1.2 1\nwait 2\nmove world -2 1.2 0\nwait 10\nrelease world -2 1.2 0\nwait "
        "10\ndump\n",
        Game(1));
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 3u);
    const char* shown[] = {"01", "03", "02"};
    for (std::size_t n = 0; n < 3; ++n)
        EXPECT_EQ(nlohmann::json::parse(result.Dumps[n])["screen"]["fighters"], shown[n]) << "dump " << n;
}

TEST_F(GameScreenTest, TheStartButtonSwitchesToTheBattleLayoutOnce) {
    StartGame();
    std::vector<std::string> events;
    engine.Events().SetObserver([&events](const std::string& key) { events.push_back(key); });
    UIManager& ui = *UIManager::Instance(engine);
    SceneObject* start = ui.StartButton();
    ASSERT_NE(start, nullptr);
    ASSERT_FALSE(std::filesystem::exists(Data<MainModel>::FilePath(DataFolder::Path(engine))));

    start->GetComponent<PointerButton>()->OnPointerClick();
    ui.OnStart();  // a second start changes nothing
    engine.Events().SetObserver(nullptr);

    EXPECT_EQ(std::count(events.begin(), events.end(), "stage2"), 1);
    EXPECT_TRUE(ui.BattleLayout());
    EXPECT_FALSE(ui.GetFightersButton()->ActiveSelf());
    EXPECT_FALSE(start->ActiveSelf());
    EXPECT_FALSE(ui.LevelLabel()->ActiveSelf());
    EXPECT_TRUE(ui.StagesLabel()->ActiveSelf());
    EXPECT_EQ(ui.StageText()->Value, "STAGE 1/4");
    EXPECT_EQ(EnemyBotsManager::Instance(engine)->AliveEnemies() > 0, true) << "the first stage has begun";
    EXPECT_EQ(Tutorial::Instance(engine)->Step(), 5) << "the tutorial heard the battle start";
    EXPECT_FALSE(InstanceOf<NextGrid>(engine)->Object().ActiveSelf());
    EXPECT_FALSE(Data<MainModel>::LoadData(DataFolder::Path(engine)).FirstStart);
}

// Next level reloads without saving, a frame later; restart saves first. A second press (or one
// while the load is pending) loads nothing more.
TEST_F(GameScreenTest, TheReloadsSaveOnlyForARestartAndLoadOnce) {
    struct Case {
        void (UIManager::*Click)();
        bool Saves;
        int FramesToLoad;  // frames stepped after the click before the new scene stands
    };
    for (Case c : {Case{&UIManager::ClickOnNextLevel, false, 2}, Case{&UIManager::ClickOnRestart, true, 1}}) {
        StartGame();
        Score::Instance(engine)->GetScoreValue(100);  // spent in memory, not yet saved
        std::vector<std::string> events;
        engine.Events().SetObserver([&events](const std::string& key) { events.push_back(key); });
        // Clicked in a frame, as a button is, twice.
        UIManager* old = UIManager::Instance(engine);
        // The old manager's handle, not its address: the new one may take the freed memory.
        const Handle<UIManager> oldHandle(*old);
        SceneObject& clicker = CreateObject(engine, "Clicker");
        clicker.AddComponent<FrameAction>([old, c] {
            (old->*c.Click)();
            (old->*c.Click)();
        });
        for (int frame = 1; frame <= c.FramesToLoad; ++frame) {
            EXPECT_TRUE(oldHandle && UIManager::Instance(engine) == old) << "before frame " << frame;
            // While the next level loads, the retry button's reload (and its save) is refused.
            if (frame == 2) old->ClickOnRestart();
            engine.Step(1.0f / 60);
        }
        EXPECT_FALSE(oldHandle) << "the scene was reloaded";
        EXPECT_NE(UIManager::Instance(engine), nullptr);
        engine.StepFrames(12);
        engine.Events().SetObserver(nullptr);
        EXPECT_EQ(std::count(events.begin(), events.end(), "loaded"), 1) << "one reload";
        EXPECT_EQ(std::filesystem::exists(Data<MainModel>::FilePath(DataFolder::Path(engine))), c.Saves);
        EXPECT_EQ(Score::Instance(engine)->Money(), c.Saves ? 200 : 300);
        std::filesystem::remove(Data<MainModel>::FilePath(DataFolder::Path(engine)));
    }
}

TEST_F(GameScreenTest, AClickOnTheButtonBuysAFighterIntoTheFirstFreeCell) {
    ScriptResult result = PlayScript("wait 12\nclick GetFightersButton\nwait 2\ndump\n", Game());
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 1u);
    auto dump = nlohmann::json::parse(result.Dumps[0]);
    ASSERT_EQ(dump["squad"].size(), 2u);
    EXPECT_EQ(dump["squad"][1]["rank"], "slave");
    EXPECT_EQ(dump["squad"][1]["cell"], nlohmann::json::array({0, 0, 0}));
    EXPECT_EQ(dump["money"].get<int>() + UIManager::FighterPrice, 300);
}

// A double click buys once: the dispatcher blocks clicks for 0.4 s after the one it takes.
TEST_F(GameScreenTest, ADoubleClickOnTheButtonBuysOneFighter) {
    ScriptResult result = PlayScript(
        "wait 12\nclick GetFightersButton\nwait 3\nclick GetFightersButton\nwait 30\ndump\n"
        "click GetFightersButton\nwait 2\ndump\n",
        Game());
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(result.Dumps[0])["squad"].size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(result.Dumps[0])["money"], 200);
    EXPECT_EQ(nlohmann::json::parse(result.Dumps[1])["squad"].size(), 3u) << "a later click buys again";
}

// A purchase that cannot happen greys the button out and says why for a moment.
TEST_F(GameScreenTest, AClickThatCannotBuySaysWhy) {
    struct Case {
        int Money;
        const char* Reason;
    };
    for (Case c : {Case{0, UIManager::NotEnoughMoney}, Case{100000, UIManager::GridFull}}) {
        SCOPED_TRACE(c.Reason);
        StartGame();
        UIManager& ui = *UIManager::Instance(engine);
        Score::Instance(engine)->SetScoreValue(c.Money);
        if (c.Money > 0)
            while (InstanceOf<NextGrid>(engine)->CheckAboutEmptyPlace()) ui.CreateRandomBot();
        const int squad = SquadSize();
        engine.Step(1.0f / 60);
        EXPECT_TRUE(ui.GetFightersButton()->GetComponent<ButtonLook>()->Greyed());
        EXPECT_FALSE(ui.BuyHintText()->Object().ActiveSelf());
        ui.GetFightersButton()->GetComponent<PointerButton>()->OnPointerClick();
        EXPECT_EQ(SquadSize(), squad);
        ASSERT_TRUE(ui.BuyHintText()->Object().ActiveSelf());
        EXPECT_EQ(ui.BuyHintText()->Value, c.Reason);
        engine.StepSeconds(UIManager::BuyHintSeconds + 0.1f);
        EXPECT_FALSE(ui.BuyHintText()->Object().ActiveSelf()) << "the reason goes after a moment";
        Score::Instance(engine)->SetScoreValue(100);
        if (c.Money > 0) continue;
        engine.Step(1.0f / 60);
        EXPECT_FALSE(ui.GetFightersButton()->GetComponent<ButtonLook>()->Greyed()) << "money again";
    }
}

// Before the squad is in place (the record loads at 0.05 s, a fresh game's leader comes at
// 0.1 s) a purchase would be lost from the record or take the leader's place: it waits.
TEST_F(GameScreenTest, AClickBeforeTheSquadIsInPlaceBuysNothing) {
    ScriptResult result = PlayScript("wait 1\nclick GetFightersButton\nwait 12\ndump\n", Game());
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 1u);
    auto dump = nlohmann::json::parse(result.Dumps[0]);
    ASSERT_EQ(dump["squad"].size(), 1u);
    EXPECT_EQ(dump["squad"][0]["rank"], "master");
    EXPECT_EQ(dump["money"], 300);
}

// The start button as early: before the load it would start a battle without the squad and save
// the stand-in record over the player's file. It waits, and the file keeps the saved squad.
TEST_F(GameScreenTest, AStartBeforeTheSquadIsInPlaceDoesNothingAndSavesNothing) {
    MainModel saved;
    saved.FirstStart = false;
    saved.MoneyCount = 40;
    saved.MoneyCountChanged = true;
    saved.BotModels.Add(1,
                        std::make_shared<BotModel>(1, BotRang::master, WeaponID::laser, PlaceID(2, 0, 1), 2));
    Data<MainModel>::SaveData(DataFolder::Path(engine), saved);
    ScriptResult result = PlayScript("wait 1\nclick StartButton\nwait 12\ndump\n", Game());
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 1u);
    auto dump = nlohmann::json::parse(result.Dumps[0]);
    EXPECT_EQ(dump["screen"]["layout"], "building");
    ASSERT_EQ(dump["squad"].size(), 1u);
    EXPECT_EQ(dump["squad"][0]["weapon"], "laser");
    EXPECT_EQ(dump["money"], 40);
    MainModel onDisk = Data<MainModel>::LoadData(DataFolder::Path(engine));
    EXPECT_EQ(onDisk.MoneyCount, 40);
    EXPECT_EQ(onDisk.BotModels.Count(), 1u);
}

TEST_F(GameScreenTest, TheDocumentedScriptBuysTwoFightersAndMergesThem) {
    std::ifstream in(std::string(BOLTSQUAD_SOURCE_DIR) + "/docs/scripts/buy-and-merge.txt");
    ASSERT_TRUE(in) << "docs/scripts/buy-and-merge.txt is missing";
    std::stringstream text;
    text << in.rdbuf();
    ScriptResult result = PlayScript(text.str(), Game(1));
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
    SceneObject& labelObject = CreateObject(engine, "StageText");
    Text& label = labelObject.AddComponent<Text>("", 40);
    UIManager::Instance(engine)->SetStageText(&label);
    IStageLabel* role = FindRole<IStageLabel>(engine);
    ASSERT_EQ(role, UIManager::Instance(engine));
    role->SetStage(2);
    EXPECT_EQ(label.Value, "STAGE 2/4");
    role->HideStage();
    EXPECT_FALSE(labelObject.ActiveSelf());
}

}  // namespace
}  // namespace boltsquad
