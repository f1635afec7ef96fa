// A session's input kept as a script: what it writes, and that the script plays the game again to
// the state the session ended in.
#include "app/session_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "squad/next_grid.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A dump without what depends on the run rather than the game: the log (data folders' paths), the
// events and the sounds (since a previous dump, which the session had none of).
nlohmann::json State(const std::string& dump) {
    nlohmann::json state = nlohmann::json::parse(dump);
    for (const char* field : {"log", "events", "sounds"}) state.erase(field);
    return state;
}

std::string StateNow(Engine& engine) { return DumpGameState(TakeSnapshot(engine), {}, {}); }

glm::vec2 WidgetMiddle(Engine& engine, const char* name) {
    const NextGrid* grid = InstanceOf<NextGrid>(engine);
    SceneObject* widget = grid ? grid->Object().Root().FindDeep(name) : nullptr;
    const UiRect* rect = widget ? widget->GetComponent<UiRect>() : nullptr;
    return rect ? rect->ScreenRect().Center() : glm::vec2(-1);
}

class SessionRecorderTest : public ::testing::Test {
protected:
    std::filesystem::path Recording() const { return _files.Path() / "session.txt"; }
    testing::TemporaryDataFolder _files{"boltsquad-recording"};
    testing::TemporaryDataFolder _played{"boltsquad-recorded"};
    testing::TemporaryDataFolder _replayed{"boltsquad-replayed"};
    LogCapture _log;
};

// Keys, a controller (the grid cursor's merge, the stick's steering), a finger on the start button,
// the mouse held on the battle ground and a "let go of everything" while keys and buttons are held,
// on a screen of another shape than the headless one: the recording replays to the same state.
TEST_F(SessionRecorderTest, ASessionOfEveryKindOfInputReplaysToTheStateItEndedIn) {
    std::string ended;
    {
        GameSession game({.Seed = 4, .Folder = _played.Path()});
        Engine& e = game.GameEngine();
        Screen::SetSize(e, 600, 900);
        SessionRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(Recording(), error)) << error;
        recorder.Attach(e);
        game.Start();
        ScriptedInput& input = e.System<ScriptedInput>();
        input.KeyTap(30, "Return").PadConnect(40, "Test Pad");
        std::int64_t at = 44;
        for (PadButton b : {PadButton::Up, PadButton::Up, PadButton::Left, PadButton::Left, PadButton::A,
                            PadButton::Right, PadButton::A}) {
            input.PadTap(at, b);
            at += 6;
        }
        e.StepFrames(static_cast<int>(at + 20));
        ASSERT_EQ(TakeSnapshot(e).Squad.size(), 1u) << "the cursor merged the fighter into the leader";
        const glm::vec2 start = WidgetMiddle(e, "StartButton");
        ASSERT_GE(start.x, 0);
        at = Time::FrameCount(e);
        input.TouchTap(at + 1, start, 3);
        input.PadStick(at + 60, {-1, 0.25f}).PadStick(at + 100, {0, 0});
        input.Press(at + 110, {450.5f, 200.25f}).Move(at + 120, {150.75f, 210}).Release(at + 140);
        input.KeyDown(at + 150, "Left").PadDown(at + 150, PadButton::X).PadStick(at + 150, {0.5f, 0});
        e.StepFrames(160);
        Input::System(e).ReleaseAll();
        e.StepFrames(30);
        ASSERT_EQ(TakeSnapshot(e).Battle->Phase, BattlePhase::Battle);
        recorder.Finish();
        ended = StateNow(e);
    }
    const std::string script = ReadAll(Recording());
    for (const char* line :
         {"# seed 4\n", "# window 600x900", "\nresize 600 900\n", "\npad connect Test Pad\n",
          "\npad down A\n", "\npad stick -1 0.25\n", "\npress 450.5 200.25\n", "\nkey up Left\n",
          "\npad up X\n", "\npad stick 0 0\n"})
        EXPECT_NE(script.find(line), std::string::npos) << "no '" << line << "' in\n" << script;

    const ScriptResult replay = PlayScript(script, GameOptions{.Seed = 4, .Folder = _replayed.Path()});
    ASSERT_EQ(replay.Status, 0) << (replay.Error ? replay.Error->Message : "");
    ASSERT_EQ(replay.Dumps.size(), 1u) << "the recording ends with one dump";
    EXPECT_EQ(State(replay.Dumps[0]), State(ended));
}

// A game that starts from a save is recorded with a copy of it, and replays from that copy.
TEST_F(SessionRecorderTest, AGameFromASaveKeepsACopyOfItBesideTheRecording) {
    {
        GameSession first({.Seed = 2, .Folder = _played.Path()});
        ASSERT_EQ(
            PlayScript("wait 20\nkey down Return\nwait 2\nkey up Return\nwait 20\nreload\nwait 5\n", first)
                .Status,
            0);
    }
    std::string ended;
    {
        GameSession game({.Seed = 2, .Folder = _played.Path()});
        SessionRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(Recording(), error)) << error;
        recorder.Attach(game.GameEngine());
        game.Start();
        game.GameEngine().System<ScriptedInput>().KeyTap(20, "Space");
        game.GameEngine().StepFrames(40);
        recorder.Finish();
        EXPECT_EQ(recorder.StartData(), std::filesystem::path(Recording().string() + ".data"));
        ended = StateNow(game.GameEngine());
    }
    const std::filesystem::path copy = Recording().string() + ".data";
    ASSERT_TRUE(std::filesystem::exists(copy / "MainModel.save"));
    const std::string script = ReadAll(Recording());
    EXPECT_NE(script.find("# started from the save copied into session.txt.data"), std::string::npos)
        << script;

    std::filesystem::copy(copy, _replayed.Path(), std::filesystem::copy_options::recursive);
    const ScriptResult replay = PlayScript(script, GameOptions{.Seed = 2, .Folder = _replayed.Path()});
    ASSERT_EQ(replay.Status, 0);
    ASSERT_EQ(replay.Dumps.size(), 1u);
    EXPECT_EQ(State(replay.Dumps[0]), State(ended));
    EXPECT_EQ(State(ended)["squad"].size(), 3u) << "the saved fighter and two bought";
}

TEST_F(SessionRecorderTest, ARecordingThatCannotBeWrittenIsRefusedWithTheReason) {
    SessionRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.Open(_files.Path() / "no such folder" / "session.txt", error));
    EXPECT_NE(error.find("cannot write the recording"), std::string::npos) << error;
}

// A script's dumps and reloads are kept where they played, and a session that ends on its dump is
// not given a second one.
TEST_F(SessionRecorderTest, AScriptsDumpsAndReloadsAreKeptInPlace) {
    {
        GameSession game({.Seed = 9, .Folder = _played.Path()});
        SessionRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(Recording(), error)) << error;
        ScriptRunner runner;
        ASSERT_FALSE(runner.Parse("wait 10\ndump\npad connect\nwait 3\nreload\nwait 7\ndump\n"));
        runner.OnPlayed = [&recorder](const ScriptCommand& command) { recorder.Played(command); };
        recorder.Attach(game.GameEngine());
        PlayInGame(runner, game);
        recorder.Finish();
    }
    std::string lines;
    std::istringstream in(ReadAll(Recording()));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines += line + "\n";
    EXPECT_EQ(lines, "wait 10\ndump\npad connect scripted controller\nwait 3\nreload\nwait 7\ndump\n");
}

}  // namespace
}  // namespace boltsquad
