#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "progress/main_model_file.h"
#include "progress/scene_name.h"
#include "screens/game_pause.h"
#include "screens/pointer_button.h"
#include "screens/settings_panel.h"
#include "support/frame_action.h"
#include "support/shown_button.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

constexpr float Frame = 1.0f / 60;

// A saved game past the tutorial, the leader alone at level 1, played to its battle.
class GamePauseTest : public ::testing::Test {
protected:
    GamePauseTest() {
        MainModel model;
        model.FirstStart = false;
        model.Level = 1;
        model.BotModels.Add(
            1, std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 0));
        Data<MainModel>::SaveData(DataFolder::Path(engine), model);
        _game.Start();
        engine.StepFrames(15);
    }
    // A click on the named button as the interface delivers one, inside a frame.
    void Click(const std::string& name) {
        PointerButton* button = testing::ShownButton(engine, name);
        ASSERT_NE(button, nullptr) << name << " is not showing";
        Handle<PointerButton> handle(*button);
        CreateObject(engine, "Press").AddComponent<testing::FrameAction>([handle] {
            if (handle) handle->OnPointerClick();
        });
        engine.StepSeconds(0.5f, Frame);  // a button takes a click again 0.4 s after its last
    }
    void Escape() {
        Input::System(engine).KeyDown(GamePause::BackKey);
        engine.Step(Frame);
        Input::System(engine).KeyUp(GamePause::BackKey);
        engine.Step(Frame);
    }
    std::vector<glm::vec3> Field() {
        std::vector<glm::vec3> places;
        if (const auto battle = TakeSnapshot(engine).Battle)
            for (const EnemySnapshot& enemy : battle->Field) places.push_back(enemy.Position);
        return places;
    }
    bool Paused() { return TakeSnapshot(engine).Screen->Paused; }
    void StartBattle() {
        Click("StartButton");
        engine.StepSeconds(6, Frame);
        ASSERT_FALSE(Field().empty());
    }

    testing::TemporaryDataFolder _data{"boltsquad-pause"};
    LogCapture _log;
    GameSession _game{{.Seed = 5, .Folder = _data.Path()}};
    Engine& engine = _game.GameEngine();
};

// Escape pauses the battle with the panel: nothing on the field moves while it stands, and
// Escape again (or the panel's resume) gives the battle its time back.
TEST_F(GamePauseTest, EscapePausesTheBattleAndResumesIt) {
    EXPECT_FALSE(Paused());
    StartBattle();
    EXPECT_FALSE(Paused());
    Escape();
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(GamePause::Instance(engine)->Panel()->ActiveSelf());
    const std::vector<glm::vec3> before = Field();
    engine.StepSeconds(3, Frame);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Field(), before) << "the field stands still while paused";
    Escape();
    EXPECT_FALSE(Paused());
    engine.StepSeconds(2, Frame);
    EXPECT_NE(Field(), before) << "the battle goes on";
    Click("PauseButton");
    EXPECT_TRUE(Paused()) << "the pause button";
    Click("ResumeButton");
    EXPECT_FALSE(Paused()) << "the panel's resume";
}

// A controller's B and Back are Escape: they pause the battle and resume it, and while the panel
// stands the controller's A presses its resume.
TEST_F(GamePauseTest, TheControllersBAndBackPauseAndAResumes) {
    StartBattle();
    InputSystem& input = Input::System(engine);
    auto tap = [&](PadButton button) {
        input.PadButtonDown(button);
        engine.Step(Frame);
        input.PadButtonUp(button);
        engine.StepSeconds(0.5f, Frame);
    };
    input.PadConnect("Test Pad");
    engine.Step(Frame);
    tap(PadButton::B);
    ASSERT_TRUE(Paused());
    tap(PadButton::A);
    EXPECT_FALSE(Paused()) << "A pressed the panel's resume";
    tap(PadButton::Back);
    EXPECT_TRUE(Paused());
    tap(PadButton::Back);
    EXPECT_FALSE(Paused());
}

// The settings opened from the pause panel stay over it, Escape closes them first and the game
// stays paused; the gear's settings in a battle pause it while they are open.
TEST_F(GamePauseTest, TheSettingsPauseABattleAndEscapeClosesThemFirst) {
    StartBattle();
    GamePause* pause = GamePause::Instance(engine);
    SettingsPanel* settings = SettingsPanel::Instance(engine);
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(settings, nullptr);
    Escape();
    Click("PauseSettingsButton");
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_TRUE(pause->Paused());

    Escape();
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_TRUE(pause->PanelShown()) << "back on the pause panel";
    EXPECT_TRUE(pause->Paused());

    Escape();
    EXPECT_FALSE(pause->Paused());
    Click("SettingsButton");
    EXPECT_FALSE(pause->PanelShown());
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_TRUE(pause->Paused()) << "the settings pause the battle";
    Click("SettingsCloseButton");
    EXPECT_FALSE(pause->Paused());
}

// Before the battle there is no pause button, but Escape still opens the panel, the way to the
// menu.
TEST_F(GamePauseTest, BeforeTheBattleOnlyEscapePauses) {
    GamePause* pause = GamePause::Instance(engine);
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->PauseButton()->ActiveSelf());
    EXPECT_TRUE(pause->MenuEntry()->ActiveSelf()) << "the game has a menu scene";
    Escape();
    EXPECT_TRUE(pause->PanelShown());
    Escape();
    EXPECT_FALSE(pause->Paused());
}

// The panel's menu entry, paused in a battle, leaves for the menu with the game's time given
// back.
TEST_F(GamePauseTest, TheMenuEntryLeavesForTheMenuWithTheTimeGivenBack) {
    StartBattle();
    Escape();
    ASSERT_TRUE(GamePause::Instance(engine)->Paused());
    Click("PauseMenuButton");
    EXPECT_EQ(engine.ActiveSceneName(), EnumName(SceneName::Menu));
    EXPECT_EQ(Time::TimeScale(engine), 1);
}

}  // namespace
}  // namespace boltsquad
