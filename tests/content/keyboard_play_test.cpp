// The game played with the keyboard alone, from a fresh game through a battle to the next one:
// Return buys, the arrows take the focus onto the grid, Return and Space carry a fighter onto the
// leader, Down and Return start, the arrows steer, and Return presses the result window's button.
#include <gtest/gtest.h>

#include <string>

#include "combat/battle_outcome.h"
#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

TEST(KeyboardPlayTest, TheKeyboardAlonePlaysABattleAndGoesOnToTheNextGame) {
    testing::TemporaryDataFolder folder;
    LogCapture quiet;
    GameSession game({.Seed = 7, .Folder = folder.Path()});
    Engine& e = game.GameEngine();
    game.Start();
    e.StepFrames(30);
    ScriptedInput& input = e.System<ScriptedInput>();
    auto tap = [&](const char* key) {
        input.KeyTap(Time::FrameCount(e), key);
        e.StepFrames(6);
    };
    tap("Return");
    ASSERT_EQ(TakeSnapshot(e).Squad.size(), 2u) << "the first Return buys a fighter";
    for (const char* key : {"Up", "Up", "Left", "Left", "Return", "Right", "Space"}) tap(key);
    e.StepFrames(20);
    const GameSnapshot merged = TakeSnapshot(e);
    ASSERT_EQ(merged.Squad.size(), 1u);
    EXPECT_EQ(merged.Squad[0].Level, 1);
    tap("Down");
    tap("Return");
    ASSERT_EQ(TakeSnapshot(e).Battle->Phase, BattlePhase::Battle);
    bool steered = false;
    for (int sweep = 0; sweep < 200 && TakeSnapshot(e).Battle->Phase == BattlePhase::Battle; ++sweep) {
        const float before = TakeSnapshot(e).SquadTarget->x;
        const char* key = sweep % 2 ? "Left" : "Right";
        input.KeyDown(Time::FrameCount(e), key).KeyUp(Time::FrameCount(e) + 60, key);
        e.StepFrames(100);
        steered = steered || TakeSnapshot(e).SquadTarget->x != before;
    }
    EXPECT_TRUE(steered);
    const BattlePhase end = TakeSnapshot(e).Battle->Phase;
    ASSERT_TRUE(end == BattlePhase::Won || end == BattlePhase::Lost);
    e.StepFrames(90);
    const GameSnapshot result = TakeSnapshot(e);
    ASSERT_TRUE(result.Screen && result.Screen->Window);
    ASSERT_TRUE(result.Focus && result.Focus->Widget);
    EXPECT_EQ(*result.Focus->Widget, end == BattlePhase::Won ? "NextLevelButton" : "RestartButton");
    tap("Return");
    e.StepFrames(30);
    const GameSnapshot again = TakeSnapshot(e);
    EXPECT_EQ(again.Battle->Phase, BattlePhase::Building);
    EXPECT_FALSE(again.Screen->Window);
}

}  // namespace
}  // namespace boltsquad
