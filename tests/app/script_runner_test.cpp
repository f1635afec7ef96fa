/*
 * Tests ScriptRunner from parsing up to whole played games. Parse is tried on its own first: it
 * returns an error with a line and a message, or nothing, and then the commands can be read back.
 * Scripts next run against a bare Engine, where commands write input and waits step the frames in
 * which that input shows. The PlayedScriptTest cases play the game in a temporary data folder and
 * read its state from the JSON dumps, whose events cover the time since the dump before. One case
 * runs the game's binary for its exit status.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/text_escape.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "progress/main_model_file.h"
#include "support/run_command.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

// A script that must not parse, the line the error must name, counted from 1, and a piece of text
// its message must contain.
struct BadLine {
    const char* Text;
    int Line;
    const char* Says;
    // GoogleTest finds this friend through the argument's type and prints the script's text for a
    // failing parameter; without it the struct would show as raw bytes.
    friend void PrintTo(const BadLine& c, std::ostream* os) { *os << c.Text; }
};

class MalformedScriptTest : public ::testing::TestWithParam<BadLine> {};

// One bad line refuses the whole script: in "wait 5\nwait -2" the first line is good, yet no
// command may be left from it.
TEST_P(MalformedScriptTest, NamesTheLineAndKeepsNothing) {
    ScriptRunner runner;
    auto error = runner.Parse(GetParam().Text);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Line, GetParam().Line);
    EXPECT_NE(error->Message.find(GetParam().Says), std::string::npos) << error->Message;
    EXPECT_TRUE(runner.Commands().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedScriptTest,
    ::testing::Values(
        BadLine{"wait", 1, "'wait' takes one count"}, BadLine{"wait 5\nwait -2", 2, "'-2'"},
        BadLine{"wait 1.5", 1, "'1.5' is not a number of frames"}, BadLine{"wait xs", 1, "seconds"},
        BadLine{"press 10", 1, "a target is"}, BadLine{"move world 1 2", 1, "three numbers"},
        BadLine{"release cell 1 0 k", 1, "'k' is not a whole number"},
        BadLine{"press 10 abc", 1, "'abc' is not a number"},
        BadLine{"key down Banana", 1, "unknown key 'Banana'"}, BadLine{"key sideways A", 1, "'down' or 'up'"},
        BadLine{"click", 1, "name of a widget"},
        BadLine{"press widget", 1, "'widget' takes the name of a widget"},
        BadLine{"dump now", 1, "takes nothing"}, BadLine{"reload now", 1, "takes nothing"},
        BadLine{"wait 1e39s", 1, "'1e39s' is longer than a day"},
        BadLine{"wait 86401s", 1, "longer than a day"},
        BadLine{"wait 5184001", 1, "longer than a day (5184000 frames)"},
        BadLine{"key down \x1b[31mX\xff", 1, "unknown key '\\x1b[31mX\\xff'"},
        BadLine{"wait 1\nfly\x07\xc3\xa9", 2, "unknown command 'fly\\x07\xc3\xa9'"},
        BadLine{"# a comment\n\n  wait 1   # frames\nfly away\n", 4, "unknown command 'fly'"},
        BadLine{"pad", 1, "takes 'connect'"}, BadLine{"pad jump", 1, "takes 'connect'"},
        BadLine{"pad disconnect now", 1, "'disconnect' takes nothing"},
        BadLine{"pad down", 1, "name of a button"}, BadLine{"pad up Z", 1, "unknown button 'Z'"},
        BadLine{"pad button A B", 1, "name of a button"}, BadLine{"pad stick 1", 1, "two numbers"},
        BadLine{"pad stick 0 1.5", 1, "'1.5' is not"}, BadLine{"pad stick x 0", 1, "'x' is not"},
        BadLine{"resize 540", 1, "width and a height"}, BadLine{"resize 0 960", 1, "1 to 16384"},
        BadLine{"resize 540 20000", 1, "1 to 16384"}));

// The controller's commands and resize parse in every form and play as the engine's input.
TEST(ScriptRunnerTest, PadCommandsAndResizeWriteTheEnginesInput) {
    Engine engine;
    ScriptRunner runner;
    // The two spaces in the pad's name come back as one, since the name is put together again from
    // the line's words. Button names match in either case: "down a" and "up A" are the same
    // button.
    ASSERT_FALSE(
        runner.Parse("pad connect My  Pad\nresize 600 900\nwait 1\npad down a\npad stick -0.5 1\n"
                     "wait 1\npad up A\npad button Start\nwait 1\npad disconnect\nwait 1\n"));
    runner.Attach(engine);
    InputSystem& input = Input::System(engine);
    // Advance plays the commands up to the next wait and must come before Step, so that the frame
    // being stepped sees their input. The script has four waits of one frame, one for each call
    // below.
    auto frame = [&] {
        runner.Advance();
        engine.Step(1.0f / 60);
    };
    frame();
    EXPECT_TRUE(input.PadConnected());
    EXPECT_EQ(input.PadName(), "My Pad");
    EXPECT_EQ(Screen::Width(engine), 600);
    EXPECT_EQ(Screen::Height(engine), 900);
    frame();
    EXPECT_TRUE(input.GetPadButtonDown(PadButton::A));
    EXPECT_EQ(input.PadStick(), glm::vec2(-0.5f, 1));
    frame();
    EXPECT_TRUE(input.GetPadButtonUp(PadButton::A));
    EXPECT_TRUE(input.GetPadButtonDown(PadButton::Start)) << "a tap is held for a frame";
    frame();
    // The script never releases Start itself: the tap pressed it in the third frame and lets it go
    // by the fourth.
    EXPECT_FALSE(input.GetPadButton(PadButton::Start));
    EXPECT_FALSE(input.PadConnected());
    runner.Detach();
}

TEST(ScriptRunnerTest, ADayIsTheLongestWaitAndFrameWaitsInARowPlayAsOne) {
    ScriptRunner runner;
    // Six lines make five commands. The waits of 2 and 3 join into one of 5 that keeps the line of
    // the first, 3. The full day before them stays apart, as adding 2 would pass the limit, and
    // the dump keeps the last wait separate.
    ASSERT_FALSE(runner.Parse("wait 86400s\nwait 5184000\nwait 2\nwait 3\ndump\nwait 1\n"));
    auto commands = runner.Commands();
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].Seconds, 86400.0f);
    EXPECT_EQ(commands[1].Frames, 5184000);
    EXPECT_EQ(commands[2].Frames, 5);
    EXPECT_EQ(commands[2].Line, 3);
    EXPECT_EQ(commands[3].What, ScriptCommand::Kind::Dump);
    EXPECT_EQ(commands[4].Frames, 1);
}

// A widget target keeps its name, spaces and all, beside the other kinds of target.
TEST(ScriptRunnerTest, PointerCommandsTakeWidgetTargetsByName) {
    ScriptRunner runner;
    ASSERT_FALSE(
        runner.Parse("press widget ShopItem0\nmove 1 2\nrelease widget Big Button\nmove widget ShopItem0\n"));
    const auto commands = runner.Commands();
    ASSERT_EQ(commands.size(), 4u);
    // In script order. The screen target between two widgets must have an empty name, so nothing
    // carries over from the line before it.
    const std::pair<ScriptTarget::Kind, const char*> expected[] = {{ScriptTarget::Kind::Widget, "ShopItem0"},
                                                                   {ScriptTarget::Kind::Screen, ""},
                                                                   {ScriptTarget::Kind::Widget, "Big Button"},
                                                                   {ScriptTarget::Kind::Widget, "ShopItem0"}};
    for (std::size_t n = 0; n < commands.size(); ++n) {
        EXPECT_EQ(commands[n].Target.What, expected[n].first) << n;
        EXPECT_EQ(commands[n].Name, expected[n].second) << n;
    }
    // A screen target has two numbers; the third component stays 0.
    EXPECT_EQ(commands[1].Target.Value, glm::vec3(1, 2, 0));
}

TEST(ScriptRunnerTest, HostCommandsParseWithTheirWordCountAndRunInOrder) {
    ScriptRunner runner;
    std::vector<std::string> shots;
    // The command has to be added before Parse, which checks its name and its count of words, here
    // one.
    runner.AddCommand("screenshot", 1, [&](const std::vector<std::string>& args) {
        shots.push_back(args[0]);
        return std::string();
    });
    // Parse returns the error, so true means refused: two words were given where one is allowed.
    // The same runner then takes a good script.
    ASSERT_TRUE(runner.Parse("screenshot a b\n"));
    ASSERT_FALSE(runner.Parse("screenshot first.png\nwait 2\nscreenshot second.png\n"));
    Engine engine;
    runner.Run(engine);
    EXPECT_EQ(shots, (std::vector<std::string>{"first.png", "second.png"}));
    // Both frames come from "wait 2"; the host's commands run between frames and step none.
    EXPECT_EQ(Time::FrameCount(engine), 2);
}

TEST(ScriptRunnerTest, WaitsStepFramesOrSecondsAndInputTakesEffectInTheNextFrame) {
    Engine engine;
    ScriptRunner runner;
    // With no wait after it, the press is written to the engine's input but no frame is stepped to
    // make it visible.
    ASSERT_FALSE(runner.Parse("press 100 200\n"));
    runner.Run(engine);
    EXPECT_EQ(Time::FrameCount(engine), 0);
    EXPECT_FALSE(Input::PrimaryHeld(engine));  // nothing stepped yet
    // A new script replaces the old one in the runner, but the press is already with the engine
    // and shows in the first frame stepped.
    ASSERT_FALSE(runner.Parse("wait 1\n"));
    runner.Run(engine);
    EXPECT_TRUE(Input::PrimaryDown(engine));
    EXPECT_EQ(Input::PointerPosition(engine), glm::vec2(100, 200));
    ASSERT_FALSE(runner.Parse("wait 0.5s\nwait 0\n"));
    runner.Run(engine);
    // One frame from the earlier wait, 30 from half a second at 60 frames a second, and none from
    // "wait 0".
    EXPECT_EQ(Time::FrameCount(engine), 31);
}

// Plays scripts in a game with a fixed seed and a data folder of its own, so that a result depends
// neither on chance nor on saves from another test.
class PlayedScriptTest : public ::testing::Test {
protected:
    GameOptions Game() const { return {.Seed = 11, .Folder = _dir}; }
    testing::TemporaryDataFolder _data{"boltsquad-script"};
    // Refers into _data, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const std::filesystem::path& _dir = _data.Path();
    LogCapture _log;
};

TEST_F(PlayedScriptTest, FreshGameDumpShowsTheLeaderOnItsCell) {
    ScriptResult result = PlayScript("wait 5\ndump\nwait 10\ndump\n", Game());
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 2u);
    auto before = nlohmann::json::parse(result.Dumps[0]);
    auto after = nlohmann::json::parse(result.Dumps[1]);
    // The first dump, at frame 5, already reports the load but comes before the leader is on the
    // grid; the second, 10 frames later, has it.
    EXPECT_EQ(before["squad"].size(), 0u);
    EXPECT_NE(std::find(before["events"].begin(), before["events"].end(), "loaded"), before["events"].end());
    EXPECT_EQ(after["level"], 1);
    ASSERT_EQ(after["squad"].size(), 1u);
    EXPECT_EQ(after["squad"][0]["rank"], "master");
    EXPECT_EQ(after["squad"][0]["weapon"], "machinegun");
    EXPECT_EQ(after["squad"][0]["level"], 0);
    EXPECT_EQ(after["squad"][0]["cell"], nlohmann::json::array({1, 0, 0}));
    EXPECT_EQ(after["occupied"], nlohmann::json::parse("[[1,0,0]]"));
    EXPECT_EQ(after["events"], nlohmann::json::array());  // only what happened since the first dump
    EXPECT_TRUE(result.Problems.empty());
}

// In the battle, presses at world points on the ground steer the squad; the dump shows the
// camera's flight and the squad's target.
TEST_F(PlayedScriptTest, PressesOnTheGroundSteerInTheBattleAndTheDumpShowsCameraAndSquadTarget) {
    // The dumps in order: d[0] the building view, d[1] after a press there, d[2] in the battle,
    // d[3] one frame into a press, d[4] after holding and releasing it, d[5] 30 frames later.
    ScriptResult result = PlayScript(
        "wait 15\ndump\n"
        "press world 2 0 1\nwait 2\nrelease world 2 0 1\nwait 2\ndump\n"  // before the battle: no steering
        "click StartButton\nwait 150\ndump\n"
        "press world 2 0 1\nwait 1\ndump\n"
        "wait 60\nrelease world 2 0 1\nwait 1\ndump\nwait 30\ndump\n",
        Game());
    ASSERT_EQ(result.Status, 0);
    ASSERT_EQ(result.Dumps.size(), 6u);
    std::vector<nlohmann::json> d;
    for (const auto& line : result.Dumps) d.push_back(nlohmann::json::parse(line));
    // Counts an event within one dump, which is to say since the dump before it.
    auto count = [](const nlohmann::json& dump, const char* event) {
        return std::count(dump["events"].begin(), dump["events"].end(), event);
    };

    // The building view: above the grid's middle and behind it.
    const double buildY = d[0]["camera"][1], buildZ = d[0]["camera"][2];
    EXPECT_EQ(d[0]["camera"][0], 0.0);
    EXPECT_GT(buildY, 5);
    EXPECT_LT(buildZ, 0);
    EXPECT_EQ(d[0]["squadTarget"], nlohmann::json::parse("[0.0,0.0,0.0]"));
    EXPECT_EQ(count(d[1], "onArea1"), 0);
    EXPECT_EQ(d[1]["squadTarget"], d[0]["squadTarget"]);

    // Flown to the battle view.
    EXPECT_EQ(count(d[2], "stage2"), 1);
    EXPECT_NE(d[2]["camera"], d[0]["camera"]);
    const double viewY = d[2]["camera"][1], viewZ = d[2]["camera"][2];
    EXPECT_GT(viewY, 7);
    EXPECT_LT(viewZ, -4.5);

    // The point under the press, 2 right of the camera's middle: the squad heads for where it
    // stands 2 right of a camera that follows half its way, 4.
    EXPECT_EQ(count(d[3], "onArea1"), 1);
    const double x = d[3]["squadTarget"][0];
    // The target x solves x = x / 2 + 2: the camera goes half the squad's way, and the press is 2
    // to the right of the camera. That gives 4.
    EXPECT_NEAR(x, 4, 1e-3);
    EXPECT_NEAR(static_cast<double>(d[3]["squadTarget"][1]), 0, 1e-3);
    EXPECT_NEAR(static_cast<double>(d[3]["squadTarget"][2]), 0, 1e-2);

    // Held still, the target stays, and the camera has followed half way; released, nothing
    // more is sent.
    EXPECT_GT(count(d[4], "onArea1"), 5);
    // Half of the target's 4.
    EXPECT_NEAR(static_cast<double>(d[4]["camera"][0]), 2, 1e-3);
    EXPECT_NEAR(static_cast<double>(d[4]["squadTarget"][0]), x, 1e-3);
    EXPECT_EQ(count(d[5], "onArea1"), 0);
    EXPECT_EQ(d[5]["squadTarget"], d[4]["squadTarget"]);
    // Following the squad moves the camera sideways and leaves its height as it was on arrival in
    // the battle.
    EXPECT_EQ(d[5]["camera"][1], d[2]["camera"][1]);
    EXPECT_TRUE(result.Problems.empty());
}

// `reload` saves as the game does when it goes to the background and starts the scene afresh
// from the file: the bought fighter and the money spent come back.
TEST_F(PlayedScriptTest, AReloadSavesAndStartsAgainFromTheSaveFile) {
    ScriptRunner runner;
    int reloads = 0;
    // Called during the reload, after the save is written and before the scene loads again, so the
    // file must already exist here.
    runner.OnReload = [&] {
        ++reloads;
        EXPECT_TRUE(std::filesystem::exists(_dir / "MainModel.save")) << "saved before the load";
    };
    // The second "wait 12" gives the reloaded game the same time to bring its squad onto the grid
    // as the first start had.
    ASSERT_FALSE(runner.Parse("wait 12\nclick GetFightersButton\nwait 2\ndump\nreload\nwait 12\ndump\n"));
    PlayInFreshGame(runner, Game());
    EXPECT_EQ(reloads, 1);
    ASSERT_EQ(runner.Dumps().size(), 2u);
    auto before = nlohmann::json::parse(runner.Dumps()[0]);
    auto after = nlohmann::json::parse(runner.Dumps()[1]);
    // The leader and the bought fighter. Checked before the comparison below, which two empty
    // squads would also pass.
    EXPECT_EQ(before["squad"].size(), 2u);
    EXPECT_EQ(after["squad"], before["squad"]);
    EXPECT_EQ(after["money"], before["money"]);
    EXPECT_NE(std::find(after["events"].begin(), after["events"].end(), "loaded"), after["events"].end());
}

// A press and a release at a widget's centre are a click on it; a widget that is not there is a
// problem, and the pointer stays where it was.
TEST_F(PlayedScriptTest, APressAndAReleaseOnAWidgetClickIt) {
    ScriptResult result = PlayScript(
        "wait 12\npress widget GetFightersButton\nwait 1\nrelease widget GetFightersButton\nwait 2\n"
        "move widget NoSuchWidget\nwait 1\ndump\n",
        Game());
    ASSERT_EQ(result.Dumps.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(result.Dumps[0])["squad"].size(), 2u);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(result.Problems[0].find("line 6: no active widget named 'NoSuchWidget'"), std::string::npos);
}

TEST_F(PlayedScriptTest, ProblemsWhilePlayingAreReportedAndSkipped) {
    // A command that fails while playing does not end the run: each problem is kept with its line
    // number, and the dump on the last line is still made.
    ScriptResult result = PlayScript("wait 10\npress cell 9 9 9\nclick NoSuchButton\nwait 1\ndump\n", Game());
    ASSERT_EQ(result.Problems.size(), 2u);
    EXPECT_NE(result.Problems[0].find("line 2: no grid cell (9, 9, 9)"), std::string::npos);
    EXPECT_NE(result.Problems[1].find("line 3: no active widget named 'NoSuchButton'"), std::string::npos);
    EXPECT_EQ(result.Dumps.size(), 1u);
}

// A run that hands its dumps to a sink keeps none of them, and a dump shows at most
// MaxLinesPerDump log lines, counting the rest: a run of millions of frames holds what its next
// dump needs only.
TEST_F(PlayedScriptTest, ALongRunKeepsOnlyWhatItsNextDumpShows) {
    std::string text = "wait 12\n";
    for (int n = 0; n < 300; ++n) text += "dump\nwait 1\n";
    ScriptRunner runner;
    ASSERT_FALSE(runner.Parse(text));
    int sunk = 0;
    // With a sink set, each dump goes to it as it is made and Dumps() stays empty.
    runner.DumpSink = [&](const std::string&) { ++sunk; };
    PlayInFreshGame(runner, Game());
    EXPECT_EQ(sunk, 300);
    EXPECT_TRUE(runner.Dumps().empty());

    const std::size_t extra = 50;
    std::string noisy = "wait 12\n";
    // Each click on the missing widget logs one line, which takes the log 50 lines past what a
    // dump shows.
    for (std::size_t n = 0; n < ScriptRunner::MaxLinesPerDump + extra; ++n) noisy += "click Missing\n";
    ScriptResult result = PlayScript(noisy + "dump\n", Game());
    ASSERT_EQ(result.Dumps.size(), 1u);
    const auto log = nlohmann::json::parse(result.Dumps[0])["log"];
    // The shown lines plus one closing entry that counts the rest.
    ASSERT_EQ(log.size(), ScriptRunner::MaxLinesPerDump + 1);
    // The clicks' lines, and the two of the fresh game's load before them.
    EXPECT_EQ(log.back(), "... and " + std::to_string(extra + 2) + " more");
}

// Text that is not UTF-8, or that holds control codes, reaches the dump from a script's words, the
// preferences, a save's class names and an asset: the dump is always JSON, and its log lines
// are escaped.
TEST_F(PlayedScriptTest, TextFromAnyFileReachesTheDumpEscaped) {
    struct Case {
        const char* From;
        std::function<void(const std::filesystem::path&)> Arrange;  // in the data folder
        std::string Script;
    };
    const std::filesystem::path assets = _dir / "assets";
    const Case cases[] = {
        {"the script", [](const std::filesystem::path&) {}, "wait 12\nclick \xff\xfe\x1b[2J\nwait 1\ndump\n"},
        {"the preferences",
         [](const std::filesystem::path& dir) {
             // \xc3 opens a two-byte UTF-8 character, but \x28 cannot continue it, so the value is
             // not valid text.
             std::ofstream(dir / "prefs.json") << "{\"SoundEffectsOff\": \"\xc3\x28\"}";
         },
         "wait 12\ndump\n"},
        {"a save's class name",
         [](const std::filesystem::path& dir) {
             std::string save = EncodeMainModel(MainModel());
             // The new name has nine bytes like "MainModel", so nothing after it in the save moves
             // and only the text is bad. The literal is split because \x07 followed directly by
             // "e" would be read as one longer hex escape.
             save.replace(save.find("MainModel"), 9,
                          "\x1b]0;\xff\n\x07"
                          "el");
             std::ofstream(dir / "MainModel.save", std::ios::binary) << save;
         },
         "wait 12\ndump\n"},
        {"an asset",
         [&](const std::filesystem::path&) {
             std::filesystem::create_directories(assets);
             // Copied before SetAssetFolder below changes which folder the assets come from, so
             // that the new folder has these files beside the damaged LevelConfig.json.
             std::filesystem::copy(Resources::AssetFolder() / "BotsGroup", assets / "BotsGroup");
             std::ofstream(assets / "LevelConfig.json", std::ios::binary) << "\xff\xfe{\0}\0\x1b[31m";
             Resources::SetAssetFolder(assets);
         },
         "wait 12\ndump\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From);
        c.Arrange(_dir);
        // Drops the lines of the case before, whose escaped text could otherwise satisfy the check
        // for this one.
        _log.Clear();
        ScriptResult result = PlayScript(c.Script, Game());
        // The asset folder is set for the whole process. It is put back before the assertions,
        // since a failed ASSERT returns at once and would leave the damaged folder to later tests.
        Resources::SetAssetFolder({});
        ASSERT_EQ(result.Dumps.size(), 1u);
        nlohmann::json dump;
        // The parser throws on malformed JSON and on invalid UTF-8, so a raw byte from any of the
        // sources fails here.
        ASSERT_NO_THROW(dump = nlohmann::json::parse(result.Dumps[0])) << result.Dumps[0];
        bool escaped = false;
        for (const auto& line : dump["log"]) {
            EXPECT_TRUE(IsPlainText(line.get<std::string>())) << line;
            escaped = escaped || line.get<std::string>().find("\\x") != std::string::npos;
        }
        // At least one line must show a written-out \x escape; without it the bad text may never
        // have reached the log, and the checks above would prove nothing.
        EXPECT_TRUE(escaped) << result.Dumps[0];
        // The next case plays in the same folder, so preferences, saves and their .damaged copies
        // must go, or it would start from this case's files.
        for (const char* name :
             {"prefs.json", "MainModel.save", "MainModel.save.damaged", "prefs.json.damaged"})
            std::filesystem::remove(_dir / name);
    }
}

TEST_F(PlayedScriptTest, CommandLineRefusesAMalformedScriptWithStatusTwo) {
    if (!std::getenv("BOLTSQUAD_BINARY")) GTEST_SKIP() << "run through ctest to find the binary";
    const auto script = _dir / "bad.txt";
    // The bad line comes after a valid dump, which shows whether the whole script is parsed before
    // any of it plays.
    std::ofstream(script) << "wait 10\ndump\nwait soon\n";
    int status = -1;
    std::string out =
        testing::RunGame("--headless --data-dir " + _dir.string() + " --script " + script.string(), status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("line 3: 'soon' is not a number of frames"), std::string::npos) << out;
    EXPECT_EQ(out.find("\"money\""), std::string::npos) << "nothing may play before the error";
}

}  // namespace
}  // namespace boltsquad
