// The grid cursor in the game scene, played by the keyboard: it walks the cells as they lie on the
// screen and leaves the grid at its edges for the buttons, and its presses move fighters through
// the placement controller as a drag with the mouse would.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "content/game_session.h"
#include "engine/core/log.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

// A tap of a key as a script writes it: down, held two frames, up, and four frames to settle.
std::string Tap(const std::string& key) {
    return "key down " + key + "\nwait 2\nkey up " + key + "\nwait 4\n";
}

// Where the focus stands in a dump: a button's name, or the cursor's cell as "i j k".
std::string FocusOf(const nlohmann::json& dump) {
    const nlohmann::json& focus = dump["focus"];
    if (!focus["widget"].is_null()) return focus["widget"];
    if (focus["cell"].is_null()) return "nowhere";
    return std::to_string(focus["cell"][0].get<int>()) + " " + std::to_string(focus["cell"][1].get<int>()) +
           " " + std::to_string(focus["cell"][2].get<int>());
}

class GridCursorTest : public ::testing::Test {
protected:
    // Plays `script` in a fresh game and answers its dumps.
    std::vector<nlohmann::json> Play(const std::string& script) {
        const ScriptResult result =
            PlayScript("wait 20\n" + script, GameOptions{.Seed = 5, .Folder = _data.Path()});
        EXPECT_EQ(result.Status, 0) << (result.Error ? result.Error->Text() : "");
        EXPECT_TRUE(result.Problems.empty());
        std::vector<nlohmann::json> dumps;
        for (const std::string& line : result.Dumps) dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }
    testing::TemporaryDataFolder _data{"boltsquad-cursor"};
    LogCapture _log;
};

// The grid is five cells wide and three deep, the leader in the front row's second cell; the first
// key shows the ring on the most sensible button (get fighters) without moving it.
TEST_F(GridCursorTest, TheArrowsWalkTheCellsAndLeaveTheGridAtItsEdges) {
    struct Step {
        const char* Key;
        const char* Focus;
    };
    const Step steps[] = {
        {"Up", "GetFightersButton"},
        {"Up", "StartButton"},
        {"Up", "2 0 0"},
        {"Left", "1 0 0"},
        {"Left", "0 0 0"},
        {"Up", "0 0 1"},
        {"Right", "1 0 1"},
        {"Up", "1 0 2"},
        {"Up", "SettingsButton"},
        {"Down", "4 0 2"},
        {"Down", "4 0 1"},
        {"Down", "4 0 0"},
        {"Down", "StartButton"},
        {"Down", "GetFightersButton"},
    };
    std::string script;
    for (const Step& step : steps) script += Tap(step.Key) + "dump\n";
    const std::vector<nlohmann::json> dumps = Play(script);
    ASSERT_EQ(dumps.size(), std::size(steps));
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        EXPECT_EQ(FocusOf(dumps[i]), steps[i].Focus) << "after step " << i << " (" << steps[i].Key << ")";
        EXPECT_TRUE(dumps[i]["focus"]["shown"]);
        EXPECT_FALSE(dumps[i]["focus"]["carrying"]);
    }
}

// Return picks the leader up; the cursor carries it, keeps the focus on the grid at its back edge,
// and Space drops it into the free cell it stands on.
TEST_F(GridCursorTest, APressPicksUpTheCursorCarriesAndASecondPressDrops) {
    const std::vector<nlohmann::json> dumps =
        Play(Tap("Up") + Tap("Up") + Tap("Up") + Tap("Left") + Tap("Return") + "dump\n" + Tap("Up") +
             Tap("Up") + Tap("Up") + "dump\n" + Tap("Space") + "wait 20\ndump\n");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(FocusOf(dumps[0]), "1 0 0");
    EXPECT_TRUE(dumps[0]["focus"]["carrying"]);
    EXPECT_EQ(FocusOf(dumps[1]), "1 0 2") << "a carried fighter keeps the focus on the grid";
    EXPECT_TRUE(dumps[1]["focus"]["carrying"]);
    EXPECT_EQ(dumps[1]["drag"]["cell"], nlohmann::json::array({1, 0, 2})) << dumps[1]["drag"].dump();
    EXPECT_FALSE(dumps[2]["focus"]["carrying"]);
    EXPECT_TRUE(dumps[2]["drag"].is_null());
    ASSERT_EQ(dumps[2]["squad"].size(), 1u);
    EXPECT_EQ(dumps[2]["squad"][0]["cell"], nlohmann::json::array({1, 0, 2}));
    EXPECT_EQ(dumps[2]["occupied"], nlohmann::json::parse("[[1,0,2]]"));
}

// A press on a free cell picks up nothing, and the cursor walks on from it as before.
TEST_F(GridCursorTest, AFreeCellTakesNoPress) {
    const std::vector<nlohmann::json> dumps =
        Play(Tap("Up") + Tap("Up") + Tap("Up") + Tap("Return") + "wait 10\ndump\n" + Tap("Left") + "dump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(FocusOf(dumps[0]), "2 0 0");
    EXPECT_FALSE(dumps[0]["focus"]["carrying"]);
    EXPECT_TRUE(dumps[0]["drag"].is_null());
    EXPECT_EQ(dumps[0]["squad"][0]["cell"], nlohmann::json::array({1, 0, 0}));
    EXPECT_EQ(FocusOf(dumps[1]), "1 0 0");
}

}  // namespace
}  // namespace boltsquad
