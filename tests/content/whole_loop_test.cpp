#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "battle_harness.h"
#include "engine/core/data_folder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "screens/lose_window.h"
#include "screens/pointer_button.h"
#include "screens/ui_manager.h"
#include "screens/win_window.h"
#include "support/frame_action.h"
#include "support/shown_button.h"

namespace boltsquad::testing {
namespace {

const WeaponID M = WeaponID::machinegun, L = WeaponID::laser, S = WeaponID::shotGun;

// Seven merged fighters of levels 1 and 2: strong enough for every level.
const std::vector<FighterSpec> StrongSquad = {Leader(2),         {M, {0, 0, 0}, 2}, {M, {2, 0, 0}, 2},
                                              {L, {3, 0, 0}, 2}, {S, {4, 0, 0}, 2}, {M, {0, 0, 1}, 1},
                                              {L, {2, 0, 1}, 1}};
// The leader and the three guided purchases: level 2 beats it.
const std::vector<FighterSpec> NewSquad = {Leader(), {M, {0, 0, 0}}, {L, {2, 0, 0}}, {S, {3, 0, 0}}};

// The whole loop as a player plays it, each scene after a reload in the same engine: the start
// button, the battle steered at the nearest enemy, the result window, and its button.
class Loop {
public:
    Loop(int level, const std::vector<FighterSpec>& squad) : _game(level, squad, 1) {}

    // Presses the start button and plays until the battle has its outcome and its window is open;
    // answers the money just before the window paid.
    int Battle() {
        UIManager::Instance(engine)->StartButton()->GetComponent<PointerButton>()->OnPointerClick();
        for (float t = 0; t < 600 && !BattleOutcome::Decided(engine); t += BattleHarness::Frame) {
            BotsParent::Instance(engine)->SetTargetPosition({_game.TrackNearestEnemy(), 0, 0});
            engine.Step(BattleHarness::Frame);
        }
        EXPECT_TRUE(BattleOutcome::Decided(engine)) << "the battle has an outcome";
        // The last stage pays no coins: from here on only the window pays. A loss is claimed when
        // the leader falls; its "lose" follows half a second later, and the window 1.1 s after that.
        const int money = Score::Instance(engine)->Money();
        engine.StepSeconds(2, BattleHarness::Frame);
        return money;
    }
    // Presses the open window's button (in a frame, as the interface does) and waits out the
    // reload; the new scene has loaded its record.
    void Press(const char* name) {
        PointerButton* button = testing::ShownButton(engine, name);
        ASSERT_NE(button, nullptr) << name << " is not showing";
        Handle<PointerButton> handle(*button);
        CreateObject(engine, "Press").AddComponent<FrameAction>([handle] {
            if (handle) handle->OnPointerClick();
        });
        engine.StepSeconds(0.3f, BattleHarness::Frame);
        ASSERT_NE(UIManager::Instance(engine), nullptr);
        ASSERT_FALSE(UIManager::Instance(engine)->BattleLayout()) << "a new scene";
    }
    std::string LevelLabel() {
        return UIManager::Instance(engine)->LevelLabel()->GetComponent<Text>()->Value;
    }
    MainModel Saved() { return Data<MainModel>::LoadData(DataFolder::Path(engine)); }
    int Loaded() const {
        return static_cast<int>(std::count(_game.Events.begin(), _game.Events.end(), "loaded"));
    }

private:
    BattleHarness _game;

public:
    Engine& engine = _game.engine;
};

TEST(WholeLoopTest, AStrongSquadPlaysTheThreeLevelsInARowAndTheGameStartsOver) {
    Loop loop(1, StrongSquad);
    const int rewards[] = {150, 250, 400};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(SaveLoadSystem::Instance(loop.engine)->Model.Level, level);
        EXPECT_EQ(loop.LevelLabel(), "LEVEL " + std::to_string(level));
        EXPECT_EQ(BotsParent::Instance(loop.engine)->SquadSize(), 7);
        const int before = loop.Battle();
        ASSERT_EQ(BattleOutcome::Instance(loop.engine)->Phase(), BattlePhase::Won);
        ASSERT_TRUE(WinWindow::Instance(loop.engine)->Shown());
        EXPECT_FALSE(LoseWindow::Instance(loop.engine)->Shown());
        EXPECT_EQ(Score::Instance(loop.engine)->Money(), before + rewards[level - 1]);
        const MainModel saved = loop.Saved();
        if (level < 3) {
            EXPECT_EQ(saved.Level, level + 1);
            EXPECT_EQ(saved.MoneyCount, before + rewards[level - 1]);
            EXPECT_EQ(saved.BotModels.Count(), 7u);
        } else {
            // A fresh record: level 1, 300 coins, no fighters.
            EXPECT_EQ(saved.Level, 1);
            EXPECT_EQ(saved.MoneyCount, 300);
            EXPECT_EQ(saved.BotModels.Count(), 0u);
            EXPECT_TRUE(saved.FirstStart);
        }
        loop.Press("NextLevelButton");
    }
    EXPECT_EQ(loop.Loaded(), 4) << "the first scene and three reloads";
    EXPECT_EQ(SaveLoadSystem::Instance(loop.engine)->Model.Level, 1);
    EXPECT_EQ(Score::Instance(loop.engine)->Money(), 300);
    EXPECT_EQ(loop.LevelLabel(), "LEVEL 1");
    EXPECT_EQ(BotsParent::Instance(loop.engine)->SquadSize(), 1) << "a fresh game's leader alone";
}

TEST(WholeLoopTest, ALossAtLevelTwoPaysKeepsTheLevelAndTheSquadAndRetries) {
    Loop loop(2, NewSquad);
    const int before = loop.Battle();
    ASSERT_EQ(BattleOutcome::Instance(loop.engine)->Phase(), BattlePhase::Lost);
    ASSERT_TRUE(LoseWindow::Instance(loop.engine)->Shown());
    EXPECT_FALSE(WinWindow::Instance(loop.engine)->Shown());
    EXPECT_EQ(Score::Instance(loop.engine)->Money(), before + 250);
    EXPECT_EQ(loop.LevelLabel(), "LEVEL 2");

    loop.Press("RestartButton");
    const MainModel saved = loop.Saved();
    EXPECT_EQ(saved.Level, 2);
    EXPECT_EQ(saved.MoneyCount, before + 250);
    ASSERT_EQ(saved.BotModels.Count(), NewSquad.size()) << "the fallen come back";
    EXPECT_EQ(SaveLoadSystem::Instance(loop.engine)->Model.Level, 2);
    EXPECT_EQ(Score::Instance(loop.engine)->Money(), before + 250);
    EXPECT_EQ(loop.LevelLabel(), "LEVEL 2");
    ASSERT_EQ(BotsParent::Instance(loop.engine)->SquadSize(), static_cast<int>(NewSquad.size()));
    for (const auto& bot : BotsParent::Instance(loop.engine)->PlayerBots()) {
        ASSERT_TRUE(bot && bot->BotModel);
        const auto spec = std::find_if(NewSquad.begin(), NewSquad.end(),
                                       [&](const FighterSpec& f) { return f.Place == bot->BotModel->Place; });
        ASSERT_NE(spec, NewSquad.end());
        EXPECT_EQ(bot->BotModel->WeaponID, spec->Weapon);
        EXPECT_EQ(bot->BotModel->Level, spec->Level);
    }
}

// The documented script plays a fresh game through its first battle and on into level 2.
TEST(WholeLoopTest, TheDocumentedFirstBattleIsWonAndGoesOnToLevelTwo) {
    std::ifstream in(std::string(BOLTSQUAD_SOURCE_DIR) + "/docs/scripts/first-battle.txt");
    ASSERT_TRUE(in) << "docs/scripts/first-battle.txt is missing";
    std::stringstream text;
    text << in.rdbuf();
    TemporaryDataFolder folder{"boltsquad-first-battle"};
    LogCapture log;
    ScriptResult result = PlayScript(text.str(), {.Seed = 36, .Folder = folder.Path()});
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 4u);
    std::vector<nlohmann::json> d;
    for (const auto& line : result.Dumps) d.push_back(nlohmann::json::parse(line));
    EXPECT_EQ(d[0]["screen"]["fighters"], "04");
    EXPECT_EQ(d[0]["money"], 0);
    EXPECT_EQ(d[1]["screen"]["layout"], "battle");
    EXPECT_EQ(d[1]["screen"]["stageLabel"], "STAGE 1/4");
    EXPECT_EQ(d[1]["screen"]["levelLabel"], nullptr);

    const auto& won = d[2];
    EXPECT_EQ(won["battle"]["phase"], "won");
    EXPECT_EQ(won["screen"]["window"], "win");
    EXPECT_EQ(won["screen"]["levelLabel"], "LEVEL 1");
    EXPECT_EQ(won["screen"]["reward"], "+150");
    EXPECT_EQ(won["screen"]["stageLabel"], nullptr);
    EXPECT_EQ(won["level"], 2);

    const auto& next = d[3];
    EXPECT_NE(std::find(next["events"].begin(), next["events"].end(), "loaded"), next["events"].end());
    EXPECT_EQ(next["level"], 2);
    EXPECT_EQ(next["money"], won["money"]);
    EXPECT_EQ(next["squad"].size(), 4u);
    EXPECT_EQ(next["screen"],
              nlohmann::json::parse(R"({"layout": "building", "window": null, "stageLabel": null,
        "levelLabel": "LEVEL 2", "reward": null, "fighters": "04", "buyHint": null, "paused": false,
        "banner": null, "buyPrice": 100, "windowTitle": null, "windowNote": null, "windowButton": null,
        "leaderBar": null, "lowHealth": false, "lossFlash": false})"));
    EXPECT_TRUE(result.Problems.empty());
}

}  // namespace
}  // namespace boltsquad::testing
