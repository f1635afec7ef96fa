/*
 * Plays battle results through a whole game session and checks what the win and lose windows show,
 * pay and save. A typical round writes a record to a temporary folder, starts the game from it,
 * sends a result and steps the clock past the window's delay. Money() and the save system's model
 * give the state in memory while Saved() reads the file again, and some tests depend on the two
 * differing, as after the last level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/battle_outcome.h"
#include "content/game_session.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "progress/events_name.h"
#include "progress/main_model_file.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "screens/lose_window.h"
#include "screens/pointer_button.h"
#include "screens/ui_manager.h"
#include "screens/win_window.h"
#include "support/frame_action.h"
#include "support/shown_button.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

using testing::FrameAction;

constexpr float Frame = 1.0f / 60;

// The game scene over a saved record: the leader and one fighter, `money` coins, `level`.
class ResultWindowsTest : public ::testing::Test {
protected:
    // The record has to be on disk before Start, which takes the level and the squad from it.
    // Tests call this repeatedly to begin again with a new record, and must then fetch the windows
    // through Instance again, since pointers from the earlier scene may no longer be good.
    void StartGame(int level, int money = 500) {
        MainModel model;
        model.FirstStart = false;
        model.Level = level;
        model.MoneyCount = money;
        model.MoneyCountChanged = true;
        model.BotModels.Add(
            1, std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 0));
        model.BotModels.Add(
            2, std::make_shared<BotModel>(2, BotRang::slave, WeaponID::laser, PlaceID(0, 0, 0), 1));
        Data<MainModel>::SaveData(DataFolder::Path(engine), model);
        _game.Start();
        engine.StepFrames(12);
        ASSERT_NE(WinWindow::Instance(engine), nullptr);
        ASSERT_NE(LoseWindow::Instance(engine), nullptr);
        // LoseWindow is a WinWindow too, so this makes sure that each lookup finds its own window
        // and not the other's.
        ASSERT_NE(WinWindow::Instance(engine), LoseWindow::Instance(engine));
    }
    MainModel Saved() { return Data<MainModel>::LoadData(DataFolder::Path(engine)); }
    int Money() { return Score::Instance(engine)->Money(); }

    // The order of these members counts: the session is built from the folder's path and the
    // engine reference is bound to the session, so each must come after what it uses.
    testing::TemporaryDataFolder _data{"boltsquad-windows"};
    LogCapture _log;
    GameSession _game{{.Seed = 4, .Folder = _data.Path()}};
    Engine& engine = _game.GameEngine();
};

struct Prepared {
    int Stored;
    const char* Level;
    int Reward;
};

// A stored level of 0 (or below) plays level 1 and shows it; each level its own reward.
TEST_F(ResultWindowsTest, TheRecordsLevelGivesTheTextsAndTheReward) {
    StartGame(1);
    for (Prepared p : {Prepared{0, "LEVEL 1", 150}, Prepared{1, "LEVEL 1", 150}, Prepared{2, "LEVEL 2", 250},
                       Prepared{3, "LEVEL 3", 400}, Prepared{-2, "LEVEL 1", 150}}) {
        MainModel model;
        model.Level = p.Stored;
        for (WinWindow* window : {static_cast<WinWindow*>(WinWindow::Instance(engine)),
                                  static_cast<WinWindow*>(LoseWindow::Instance(engine))}) {
            // Load is called directly, with no battle result, and repeatedly on the same windows,
            // so the texts of the previous level must be replaced each time. Both windows must
            // show the same reward for a level.
            window->Load(&model);
            EXPECT_EQ(window->RewardValue(), p.Reward) << "stored level " << p.Stored;
            EXPECT_EQ(window->LevelText()->Value, p.Level) << "the level label, stored " << p.Stored;
            EXPECT_EQ(window->WindowLevelText()->Value, p.Level) << "stored level " << p.Stored;
            EXPECT_EQ(window->RewardText()->Value, "+" + std::to_string(p.Reward)) << "stored " << p.Stored;
        }
    }
    // Even 0 and -2 must raise no warning, since they count as level 1, which has a row.
    EXPECT_FALSE(_log.Contains("no row"));
}

// A balance without a row for the level (or no balance at all) shows the level and pays 0.
TEST_F(ResultWindowsTest, ALevelWithoutABalanceRowShowsItsNumberAndPaysNothing) {
    StartGame(2);
    WinWindow& window = *WinWindow::Instance(engine);
    MainModel model;
    model.Level = 2;
    // The first balance has a row for level 1 only, the second is none at all; for level 2 both
    // must end the same way.
    for (std::optional<LevelConfig> config :
         {std::optional<LevelConfig>(LevelConfig(300, {LevelData(1, 150, 100)})),
          std::optional<LevelConfig>()}) {
        // Without clearing, the first round's warning would satisfy the check in the second.
        _log.Clear();
        window.SetConfig(config);
        window.Load(&model);
        EXPECT_EQ(window.RewardValue(), 0);
        EXPECT_EQ(window.LevelText()->Value, "LEVEL 2");
        EXPECT_EQ(window.RewardText()->Value, "+0");
        EXPECT_TRUE(_log.Contains("no row for level 2")) << (config ? "one row" : "no balance");
    }
    const int before = Money();
    // The window still has no balance here, so a real win at level 2 pays nothing, yet the saved
    // level moves from 2 to 3.
    BroadcastEvent<EventsName::win>(engine);
    engine.StepSeconds(1.2f);
    EXPECT_TRUE(window.Shown());
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(Saved().Level, 3);
}

struct Delay {
    EventsName Result;
    float Seconds;
};

TEST_F(ResultWindowsTest, TheWindowsOpenAfterTheirDelays) {
    for (Delay d : {Delay{EventsName::win, 1.0f}, Delay{EventsName::lose, 1.1f}}) {
        StartGame(1);
        WinWindow* window =
            d.Result == EventsName::win ? WinWindow::Instance(engine) : LoseWindow::Instance(engine);
        const int before = Money();
        engine.Events().Broadcast(EventKey(d.Result));
        // Two frames short of the delay and then one past it: the win's window must be closed at
        // about 0.967 s and open at about 1.017 s. Money is checked at both points because the
        // payment comes with the window, not with the event.
        engine.StepSeconds(d.Seconds - 2 * Frame);
        EXPECT_FALSE(window->Shown()) << EventKey(d.Result);
        EXPECT_EQ(Money(), before) << EventKey(d.Result);
        engine.StepSeconds(3 * Frame);
        EXPECT_TRUE(window->Shown()) << EventKey(d.Result);
        EXPECT_EQ(Money(), before + 150) << EventKey(d.Result);
        EXPECT_FALSE(UIManager::Instance(engine)->StagesLabel()->ActiveSelf());
        EXPECT_TRUE(UIManager::Instance(engine)->LevelLabel()->ActiveSelf());
    }
}

struct Won {
    int Level;
    int Reward;
    int SavedLevel;  // 1 with a fresh record after the last level
};

// Levels 1 and 2 advance, saved with the reward; level 3 leaves a fresh record in the file. The
// window shows the level just played.
TEST_F(ResultWindowsTest, AWinPaysTheRewardAndAdvancesTheSavedLevel) {
    for (Won w : {Won{1, 150, 2}, Won{2, 250, 3}, Won{3, 400, 1}}) {
        StartGame(w.Level, 500);
        BroadcastEvent<EventsName::win>(engine);
        engine.StepSeconds(1.2f);
        ASSERT_TRUE(WinWindow::Instance(engine)->Shown());
        EXPECT_EQ(UIManager::Instance(engine)->LevelLabel()->GetComponent<Text>()->Value,
                  "LEVEL " + std::to_string(w.Level));
        EXPECT_EQ(WinWindow::Instance(engine)->RewardText()->Value, "+" + std::to_string(w.Reward));
        EXPECT_EQ(Money(), 500 + w.Reward);
        const MainModel saved = Saved();
        EXPECT_EQ(saved.Level, w.SavedLevel) << "won level " << w.Level;
        if (w.Level < 3) {
            EXPECT_EQ(saved.MoneyCount, 500 + w.Reward);
            EXPECT_EQ(saved.BotModels.Count(), 2u);
        } else {
            // In memory the money is 500 + 400 = 900, but the file now holds a fresh record with
            // its own 300 coins, no squad and the first start still ahead.
            EXPECT_EQ(saved.MoneyCount, 300);
            EXPECT_EQ(saved.BotModels.Count(), 0u);
            EXPECT_TRUE(saved.FirstStart);
            EXPECT_TRUE(_log.Contains("Clearing data complete"));
            EXPECT_EQ(SaveLoadSystem::Instance(engine)->Model.Level, 3) << "the record in memory stays";
        }
    }
}

// The game left (sent to the background, or quit) in the second between "win" and its window:
// the file holds the whole result, as the window would have written it, and the window, if the
// game goes on, pays nothing more when it opens.
TEST_F(ResultWindowsTest, AGameLeftBeforeTheWinWindowKeepsTheWholeResult) {
    for (bool quit : {false, true})
        for (Won w : {Won{1, 150, 2}, Won{2, 250, 3}, Won{3, 400, 1}}) {
            const std::string what = (quit ? "quit at level " : "paused at level ") + std::to_string(w.Level);
            StartGame(w.Level, 500);
            BroadcastEvent<EventsName::win>(engine);
            engine.StepSeconds(0.5f);
            // Either notice must put the finished result into the file at once, before the window
            // opens: a win at level 1 gives 500 + 150 = 650 coins and level 2.
            if (quit) engine.NotifyQuit();
            else engine.NotifyPause(true);
            const MainModel saved = Saved();
            EXPECT_EQ(saved.Level, w.SavedLevel) << what;
            EXPECT_EQ(saved.MoneyCount, w.Level < 3 ? 500 + w.Reward : 300) << what;
            EXPECT_EQ(saved.BotModels.Count(), w.Level < 3 ? 2u : 0u) << what;
            if (!quit) engine.NotifyPause(false);
            // Brings the total to 1.2 s, past the window's opening. At level 1 the money must then
            // be 650, not 800, though the reward was already in the file.
            engine.StepSeconds(0.7f);
            EXPECT_TRUE(WinWindow::Instance(engine)->Shown()) << what;
            EXPECT_EQ(Money(), 500 + w.Reward) << what << ": paid once";
            EXPECT_EQ(Saved().Level, w.SavedLevel) << what;
        }
}

// A save point in that second (a coin's payment) writes the record as it was before the win.
TEST_F(ResultWindowsTest, ASaveBeforeTheWinWindowWritesTheRecordBeforeTheWin) {
    StartGame(1, 500);
    BroadcastEvent<EventsName::win>(engine);
    engine.StepSeconds(0.5f);
    // Unlike the save on pause or quit, this one must not carry the pending result: the file gets
    // 510 coins and level 1, and the reward and level 2 follow with the window.
    Score::Instance(engine)->AddScoreValue(10);
    EXPECT_EQ(Saved().Level, 1);
    EXPECT_EQ(Saved().MoneyCount, 510);
    engine.StepSeconds(0.7f);
    EXPECT_EQ(Saved().Level, 2);
    EXPECT_EQ(Saved().MoneyCount, 510 + 150);
}

TEST_F(ResultWindowsTest, ADefeatPaysTheRewardAndKeepsTheLevelAndTheSquad) {
    // The defeat pays the full 250 of level 2, giving 290 coins.
    StartGame(2, 40);
    BroadcastEvent<EventsName::lose>(engine);
    engine.StepSeconds(1.2f);
    ASSERT_TRUE(LoseWindow::Instance(engine)->Shown());
    EXPECT_FALSE(WinWindow::Instance(engine)->Shown());
    const MainModel saved = Saved();
    EXPECT_EQ(saved.Level, 2);
    EXPECT_EQ(saved.MoneyCount, 40 + 250);
    EXPECT_EQ(saved.BotModels.Count(), 2u);
}

struct Results {
    std::vector<BattlePhase> Sent;
    bool WinShown;
    int Level;  // saved afterwards, from level 1
};

// One battle, one result: the battle's outcome announces the first and ignores whatever follows,
// so one window opens and pays once.
TEST_F(ResultWindowsTest, OnlyTheFirstResultOpensAWindowAndPays) {
    const BattlePhase win = BattlePhase::Won, lose = BattlePhase::Lost;
    for (const Results& r : {Results{{win, lose}, true, 2}, Results{{lose, win}, false, 1},
                             Results{{win, win}, true, 2}, Results{{lose, lose}, false, 1}}) {
        // With no coins to start from, 150 means one payment and 300 would mean two.
        StartGame(1, 0);
        for (BattlePhase result : r.Sent) {
            // Goes through the battle's outcome, not straight to the events, because that is where
            // a second result is dropped. It follows three frames after the first, long before a
            // window opens, so no open window can be what holds it back.
            BattleOutcome::Announce(engine, result);
            engine.StepFrames(3);
        }
        engine.StepSeconds(1.5f);
        EXPECT_EQ(WinWindow::Instance(engine)->Shown(), r.WinShown);
        EXPECT_EQ(LoseWindow::Instance(engine)->Shown(), !r.WinShown);
        EXPECT_EQ(Money(), 150) << "paid once";
        EXPECT_EQ(Saved().Level, r.Level);
        EXPECT_EQ(SaveLoadSystem::Instance(engine)->Model.Level, r.Level);
        EXPECT_TRUE(_log.Contains("a second battle result"));
    }
}

struct Pressed {
    EventsName Result;
    const char* Button;
    int Level;  // after the reload
};

// A window's button pressed twice in a frame, and again while the scene loads: one reload, and
// nothing is paid again.
TEST_F(ResultWindowsTest, AButtonPressedAgainLoadsOnceAndPaysNothingMore) {
    for (Pressed p :
         {Pressed{EventsName::win, "NextLevelButton", 2}, Pressed{EventsName::lose, "RestartButton", 1}}) {
        StartGame(1, 0);
        engine.Events().Broadcast(EventKey(p.Result));
        engine.StepSeconds(1.2f);
        PointerButton* button = testing::ShownButton(engine, p.Button);
        ASSERT_NE(button, nullptr) << p.Button;
        std::vector<std::string> events;
        engine.Events().SetObserver([&events](const std::string& key) { events.push_back(key); });
        // The reload can destroy the button before a later press, so the presses go through a
        // handle that is tested first.
        Handle<PointerButton> handle(*button);
        auto press = [handle] {
            if (handle) handle->OnPointerClick();
        };
        // Two presses run in one frame; the third is left to an object created in that frame, so
        // that it can meet a load already under way.
        CreateObject(engine, "Presses").AddComponent<FrameAction>([this, press] {
            press();
            press();
            CreateObject(engine, "Again").AddComponent<FrameAction>(press);
        });
        engine.StepFrames(20);
        // The observer refers to the local list of events and has to go before that list does at
        // the end of the round.
        engine.Events().SetObserver(nullptr);
        EXPECT_EQ(std::count(events.begin(), events.end(), "loaded"), 1) << p.Button;
        EXPECT_EQ(SaveLoadSystem::Instance(engine)->Model.Level, p.Level) << p.Button;
        EXPECT_EQ(Money(), 150) << p.Button;
        EXPECT_FALSE(WinWindow::Instance(engine)->Shown());
        EXPECT_FALSE(LoseWindow::Instance(engine)->Shown());
    }
}

}  // namespace
}  // namespace boltsquad

namespace boltsquad {
namespace {

struct Fit {
    int Width;
    int Height;
    float Scale;
};

// The result window's panel, made for a portrait screen, keeps its size there and fits four
// fifths of a landscape screen's height (whose canvas shows 1080 units of height).
TEST_F(ResultWindowsTest, TheWindowsPanelFitsAShortScreen) {
    // Heights of 600 and 400 share one scale because it follows canvas units, not pixels: four
    // fifths of 1080 is 864, and 864 / 0.9 means a panel 960 units high.
    for (Fit f : {Fit{540, 960, 1}, Fit{800, 800, 0.9f}, Fit{1280, 600, 0.9f}, Fit{1280, 400, 0.9f}}) {
        StartGame(1);
        // Set after the scene has started, so the panel has to fit the screen as it is when the
        // window opens.
        Screen::SetSize(engine, f.Width, f.Height);
        BroadcastEvent<EventsName::lose>(engine);
        engine.StepSeconds(1.3f, Frame);
        LoseWindow* window = LoseWindow::Instance(engine);
        ASSERT_TRUE(window->Shown());
        ASSERT_NE(window->Panel(), nullptr);
        EXPECT_NEAR(window->Panel()->LocalScale().x, f.Scale, 1e-4f) << f.Width << "x" << f.Height;
    }
}

}  // namespace
}  // namespace boltsquad
