// A fresh game played as the tutorial's hand shows it: every press, drag and release lands where
// the snapshot says the hand's fingertip is, and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "combat/battle_outcome.h"
#include "combat/player_bot.h"
#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input_script.h"
#include "engine/ui/ui_text.h"
#include "progress/events_name.h"
#include "progress/main_model.h"
#include "progress/main_model_file.h"
#include "screens/ui_manager.h"
#include "support/temp_data_folder.h"
#include "tutorial/tutorial.h"

namespace boltsquad {
namespace {

constexpr float Frame = 1.0f / 60.0f;

class TutorialPlaythroughTest : public ::testing::Test {
protected:
    void StartGame() {
        game.Start();
        engine.StepSeconds(0.3f, Frame);  // loaded; a fresh game's leader stands in (1, 0, 0)
    }

    TutorialSnapshot Tutorial() {
        const GameSnapshot s = TakeSnapshot(engine);
        EXPECT_TRUE(s.Tutorial.has_value());
        return s.Tutorial.value_or(TutorialSnapshot{});
    }
    GameSnapshot Snapshot() { return TakeSnapshot(engine); }
    ScriptedInput& Input() { return engine.System<ScriptedInput>(); }
    // The frame that the next Step plays.
    std::int64_t Next() { return engine.Time().FrameCount; }

    // A gesture as the hand shows it, read over one whole round of its loop: the hand jumps back
    // to the start (one long step), rests, slides a few pixels a frame, and rests at the end.
    struct Gesture {
        glm::vec2 From{0};
        glm::vec2 To{0};
    };
    Gesture ReadGesture() {
        constexpr float SlideStep = 6;  // pixels a frame: well above 520 canvas units a second
        std::optional<glm::vec2> last;
        std::optional<glm::vec2> from;
        bool sliding = false;
        for (int n = 0; n < 900; ++n) {
            engine.Step(Frame);
            const std::optional<glm::vec2> hand = Tutorial().Hand;
            if (!hand) {
                ADD_FAILURE() << "the hand went away";
                return {};
            }
            if (last) {
                const float moved = glm::distance(*last, *hand);
                if (moved >= SlideStep) {
                    from = *hand;  // the jump back to the start
                    sliding = false;
                } else if (from && moved > 0.01f) {
                    sliding = true;
                } else if (from && sliding) {
                    return {*from, *hand};
                }
            }
            last = hand;
        }
        ADD_FAILURE() << "the hand never went round its gesture";
        return {};
    }

    void Tap(glm::vec2 at) {
        Input().Tap(Next(), at);
        engine.StepFrames(4, Frame);
    }
    void Drag(const Gesture& g) {
        Input().Press(Next(), g.From);
        engine.StepFrames(3, Frame);
        Input().Drag(Next(), g.From, g.To, 20);
        engine.StepFrames(30, Frame);
    }

    testing::TemporaryDataFolder data{"boltsquad-tutorial-play"};
    GameSession game{{.Seed = 3, .Folder = data.Path()}};
    Engine& engine = game.GameEngine();
};

TEST_F(TutorialPlaythroughTest, AFreshGameIsPlayedWhereTheHandPoints) {
    StartGame();
    // Step 1: the hand rests and taps on the get-fighters button.
    TutorialSnapshot t = Tutorial();
    ASSERT_TRUE(t.Enabled);
    ASSERT_EQ(t.Step, 1);
    ASSERT_TRUE(t.Hand);
    Tap(*t.Hand);
    GameSnapshot s = Snapshot();
    ASSERT_EQ(s.Squad.size(), 2u) << "the tap where the hand points buys a fighter";
    EXPECT_EQ(s.Squad[1].Weapon, WeaponID::machinegun);
    EXPECT_EQ(s.Squad[1].Cell, PlaceID(0, 0, 0));

    // Step 2: it slides from one cell to another; dragging along it moves the new fighter.
    ASSERT_EQ(Tutorial().Step, 2);
    const Gesture move = ReadGesture();
    EXPECT_GT(glm::distance(move.From, move.To), 50.0f);
    Drag(move);
    s = Snapshot();
    ASSERT_EQ(s.Squad.size(), 2u);
    EXPECT_EQ(s.Squad[1].Cell, PlaceID(0, 0, 2)) << "the drop lands in the gesture's end cell";

    // Step 3: it shows dragging the new fighter onto the leader; doing so merges them.
    ASSERT_EQ(Tutorial().Step, 3);
    const Gesture merge = ReadGesture();
    Drag(merge);
    s = Snapshot();
    ASSERT_EQ(s.Squad.size(), 1u) << "the drag where the hand slides merges the two";
    EXPECT_EQ(s.Squad[0].Rank, BotRang::master);
    EXPECT_EQ(s.Squad[0].Level, 1);

    // Step 4: it taps on the get-fighters button while the coins buy (200 left: two more
    // fighters), then on the start button; the last tap starts the battle.
    t = Tutorial();
    ASSERT_EQ(t.Step, 4);
    for (int taps = 0; taps < 6 && Snapshot().Battle->Phase == BattlePhase::Building; ++taps) {
        t = Tutorial();
        ASSERT_TRUE(t.Hand);
        Tap(*t.Hand);
        engine.StepSeconds(0.5f, Frame);  // a button takes a click again 0.4 s after its last
    }
    s = Snapshot();
    EXPECT_EQ(s.Squad.size(), 3u) << "the coins left bought two more";
    EXPECT_EQ(s.Money, 0);
    ASSERT_TRUE(s.Battle);
    EXPECT_EQ(s.Battle->Phase, BattlePhase::Battle);

    // Step 5: it shows steering; the first steering where it points ends the tutorial.
    t = Tutorial();
    ASSERT_EQ(t.Step, 5);
    engine.StepSeconds(2.2f, Frame);  // the camera's flight to the battle view
    const Gesture steer = ReadGesture();
    Drag(steer);
    t = Tutorial();
    EXPECT_FALSE(t.Enabled);
    EXPECT_FALSE(t.Hand) << "the hand is gone";
}

// A returning player's game: buying, moving, merging and starting never show the hand.
TEST_F(TutorialPlaythroughTest, AGameLoadedFromASaveNeverShowsTheHand) {
    MainModel model;
    model.FirstStart = false;
    model.BotModels.Add(
        1, std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 0));
    Data<MainModel>::SaveData(DataFolder::Path(engine), model);
    StartGame();
    ScriptRunner runner;
    ASSERT_FALSE(
        runner.Parse("dump\n"
                     "click GetFightersButton\nwait 2\ndump\n"  // a machine gunner in (0, 0, 0)
                     "press cell 0 0 0\nwait 2\nmove cell 0 0 2\nwait 10\nrelease cell 0 0 2\nwait 5\ndump\n"
                     "press cell 0 0 2\nwait 2\nmove cell 1 0 0\nwait 10\nrelease cell 1 0 0\nwait 5\ndump\n"
                     "click StartButton\nwait 30\ndump\n"));
    runner.Attach(engine);
    runner.Run(engine);
    runner.Detach();
    ASSERT_EQ(runner.Dumps().size(), 5u);
    for (const std::string& line : runner.Dumps()) {
        const nlohmann::json dump = nlohmann::json::parse(line);
        EXPECT_EQ(dump["tutorial"]["enabled"], false) << line;
        EXPECT_TRUE(dump["tutorial"]["hand"].is_null()) << line;
    }
    const nlohmann::json bought = nlohmann::json::parse(runner.Dumps()[1]);
    ASSERT_EQ(bought["squad"].size(), 2u);
    EXPECT_EQ(bought["squad"][1]["weapon"], "machinegun") << "the first purchase of a scene, tutorial or not";
    const nlohmann::json merged = nlohmann::json::parse(runner.Dumps()[3]);
    EXPECT_EQ(merged["squad"].size(), 1u) << "the drops moved and merged, with the hand never shown";
    EXPECT_EQ(nlohmann::json::parse(runner.Dumps()[4])["battle"]["phase"], "battle");
}

// A first battle that ends without any steering: its result ends the tutorial, and the hand is
// gone before the result's window opens.
TEST_F(TutorialPlaythroughTest, TheBattlesResultEndsTheTutorialBeforeItsWindow) {
    for (EventsName result : {EventsName::win, EventsName::lose}) {
        Data<MainModel>::DeleteData(data.Path());  // a fresh game each time
        StartGame();
        UIManager::Instance(engine)->OnStart();
        engine.StepSeconds(3, Frame);
        ASSERT_EQ(Tutorial().Step, 5);
        ASSERT_TRUE(Tutorial().Hand) << "the steering gesture";
        engine.Events().Broadcast(EventKey(result));
        engine.Step(Frame);
        EXPECT_FALSE(Tutorial().Enabled) << EventKey(result);
        EXPECT_FALSE(Tutorial().Hand) << EventKey(result);
        engine.StepSeconds(1.2f, Frame);
        EXPECT_TRUE(Snapshot().Screen.value().Window) << EventKey(result) << ": the window is open";
        EXPECT_FALSE(Tutorial().Hand) << EventKey(result);
    }
}

// A fresh game stays a first start, its tutorial running, however often it is left and resumed
// before its first battle; the battle's start ends that.
TEST_F(TutorialPlaythroughTest, AFreshGameLeftAndResumedStaysAFirstStartUntilItsBattle) {
    const ScriptResult result = PlayScript(
        "wait 15\nclick GetFightersButton\nwait 30\nreload\nwait 15\ndump\n"
        "click GetFightersButton\nwait 30\nreload\nwait 15\ndump\n"
        "click StartButton\nwait 30\nreload\nwait 15\ndump\n",
        game);
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 3u);
    const bool expected[] = {true, true, false};
    for (std::size_t n = 0; n < 3; ++n) {
        const nlohmann::json dump = nlohmann::json::parse(result.Dumps[n]);
        EXPECT_EQ(dump["tutorial"]["enabled"], expected[n]) << result.Dumps[n];
    }
    EXPECT_EQ(nlohmann::json::parse(result.Dumps[1])["squad"].size(), 3u) << "both purchases kept";
    EXPECT_FALSE(Data<MainModel>::LoadData(data.Path()).FirstStart);
}

// The documented play-through: each press, move and release of the script is at a point that a
// dump before it gave as the hand's, and the steps follow one another to the tutorial's end.
TEST_F(TutorialPlaythroughTest, TheDocumentedScriptPressesOnlyWhereTheHandPointed) {
    std::ifstream in(std::string(BOLTSQUAD_SOURCE_DIR) + "/docs/scripts/tutorial.txt");
    ASSERT_TRUE(in) << "docs/scripts/tutorial.txt is missing";
    std::stringstream text;
    text << in.rdbuf();
    const ScriptResult result = PlayScript(text.str(), game);
    ASSERT_EQ(result.Status, 0);
    ASSERT_TRUE(result.Problems.empty());
    std::vector<nlohmann::json> dumps;
    for (const std::string& line : result.Dumps) dumps.push_back(nlohmann::json::parse(line));

    // The pointer commands, each with the number of dumps played before it.
    std::istringstream lines(text.str());
    std::size_t dumpsBefore = 0;
    int pointerCommands = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string command;
        words >> command;
        if (command == "dump") ++dumpsBefore;
        if (command != "press" && command != "move" && command != "release") continue;
        glm::vec2 at;
        ASSERT_TRUE(words >> at.x >> at.y) << line;
        ++pointerCommands;
        bool pointed = false;
        for (std::size_t n = 0; n < dumpsBefore && n < dumps.size(); ++n) {
            const nlohmann::json& hand = dumps[n]["tutorial"]["hand"];
            if (hand.is_array() &&
                glm::distance(at, glm::vec2(hand[0].get<float>(), hand[1].get<float>())) < 0.01f)
                pointed = true;
        }
        EXPECT_TRUE(pointed) << "'" << line << "' is not where the hand pointed";
    }
    EXPECT_GE(pointerCommands, 8);

    std::vector<int> steps;
    for (const nlohmann::json& dump : dumps)
        if (dump["tutorial"]["step"].is_number()) steps.push_back(dump["tutorial"]["step"].get<int>());
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(std::set<int>(steps.begin(), steps.end()), (std::set<int>{1, 2, 3, 4, 5}));
    ASSERT_FALSE(dumps.empty());
    const nlohmann::json& last = dumps.back();
    EXPECT_EQ(last["squad"].size(), 3u) << "the new fighter merged into the leader, and two more bought";
    EXPECT_EQ(last["squad"][0]["level"], 1);
    EXPECT_EQ(last["battle"]["phase"], "battle");
    EXPECT_EQ(last["tutorial"]["enabled"], false) << "the first steering ended the tutorial";
    EXPECT_TRUE(last["tutorial"]["hand"].is_null());
}

}  // namespace
}  // namespace boltsquad
