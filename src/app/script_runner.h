#pragma once
// Scripted play: a text of one command a line, played against the running game as a player
// would play it. `#` starts a comment.
//
//   wait N | wait Xs            step N frames of 1/60 s, or X seconds of play
//   press|move|release TARGET   the primary pointer goes down, moves, comes up at TARGET
//   key down|up NAME            a key ("Up", "Down", "Space", letters)
//   click NAME                  press and release on the centre of the widget named NAME
//   dump                        one line of JSON about the game (DumpGameState)
//   reload                      the game goes to the background (saving as it does then) and
//                               starts again from its save file: the game scene loads afresh
//   pad connect [NAME]          a game controller is plugged in (named NAME), or
//   pad disconnect              out again
//   pad down|up BUTTON          a controller button goes down or comes up ("A", "B", "Back",
//                               "Start", "Up" … for the d-pad: engine/input/gamepad.h)
//   pad button BUTTON           down and up, so it is held for one frame
//   pad stick X Y               the left stick leans to X, Y (each -1 to 1, up positive) and stays
//   resize W H                  the screen becomes W × H pixels, as a resized window (headless;
//                               the window resizes itself)
//
// TARGET is `X Y` (pixels from the bottom left of the viewport), `world X Y Z` (projected
// through the main camera), `cell I J K` (the grid cell's position, projected) or `widget NAME`
// (the centre on screen of the active widget of that name, as `click` finds it, so a drag can
// start on a widget). Points are projected through the camera as it stands when the command
// plays, the view last drawn: the screen point where a player would see them, also while the
// battle camera moves. Pointer and key commands are written as input, so they take effect in the
// next frame that is stepped.
//
// The whole text is parsed before anything plays; a malformed line is an error naming its number
// (the line's bytes escaped, so a script cannot write control codes to the terminal). A wait is
// at most a day (MaxWaitSeconds). Parsed commands are kept packed, a few bytes each.
// Headless, Run steps the engine itself; the window backend calls Advance once before each
// frame it steps, and may add commands of its own (AddCommand) before parsing.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/game_session.h"

namespace boltsquad {

struct ScriptTarget {
    enum class Kind { Screen, World, Cell, Widget };
    Kind What = Kind::Screen;
    glm::vec3 Value{0};  // the point or the cell; for a widget, unused (its name is the command's Name)
};

struct ScriptCommand {
    enum class Kind {
        WaitFrames,
        WaitSeconds,
        Press,
        Move,
        Release,
        KeyDown,
        KeyUp,
        Click,
        Dump,
        Custom,
        Reload,
        PadConnect,
        PadDisconnect,
        PadDown,
        PadUp,
        PadButton,
        PadStick,
        Resize
    };
    Kind What = Kind::Dump;
    int Line = 0;
    int Frames = 0;
    float Seconds = 0;
    ScriptTarget Target;  // also a stick's lean (x, y) or a size (width, height)
    std::string Name;  // key, widget (a click's or a widget target's), controller button or name, or custom
                       // command name
    std::vector<std::string> Args;  // a custom command's words after its name
};

struct ScriptError {
    int Line = 0;
    std::string Message;
    std::string Text() const { return "line " + std::to_string(Line) + ": " + Message; }
};

class ScriptRunner {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;
    static constexpr double MaxWaitSeconds = 24 * 60 * 60;
    static constexpr int MaxWaitFrames = 24 * 60 * 60 * 60;

    ScriptRunner();
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // A command of the host's (the window's `screenshot FILE`): `args` words after the name; one
    // of a built-in command's name stands in for it (the window's `resize`). The handler runs
    // when the command is played and answers an error text, empty for success.
    using CustomHandler = std::function<std::string(const std::vector<std::string>& args)>;
    void AddCommand(const std::string& name, int args, CustomHandler handler);

    // Parses the whole text; on an error nothing is kept and the error names the line.
    std::optional<ScriptError> Parse(std::string_view text);
    // The parsed commands, unpacked (consecutive frame waits stand as one).
    std::vector<ScriptCommand> Commands() const;

    // Plays against `engine` and starts recording its broadcasts and the lines it logs for the
    // dumps. Detach (or the runner's end) must come before the engine's.
    void Attach(Engine& engine);
    void Detach();

    // Plays commands until one needs a frame (a wait, or the end). Call once before each frame;
    // answers false when the script is over and no frame is wanted.
    bool Advance();
    // Headless: plays the whole script, stepping the engine with frames of FrameTime, or until
    // StopRequested answers true between two frames.
    void Run(Engine& engine);
    std::function<bool()> StopRequested;
    bool Finished() const { return _next >= _packed.size() && _framesLeft == 0 && !_secondsLeft; }

    // A dump line made now, as the `dump` command makes it: it takes the events, log lines and
    // sounds since the last dump, but is neither kept in Dumps() nor sent to DumpSink (the
    // page's boltsquadDump()). Only while attached.
    std::string TakeDump();
    bool Attached() const { return _engine != nullptr; }
    // Each dump line as it is made. Without a sink the lines are collected in Dumps().
    std::function<void(const std::string&)> DumpSink;
    const std::vector<std::string>& Dumps() const { return _dumps; }
    // The events and log lines a dump shows at most; past them it says how many more there were.
    static constexpr std::size_t MaxLinesPerDump = 10000;
    // Problems met while playing (a cell outside the grid, a widget not found), in order.
    const std::vector<std::string>& Problems() const { return _problems; }
    // Called by `reload` once the game has saved for the background, before the scene loads
    // again (the random-play checker compares the save file with the record here).
    std::function<void()> OnReload;
    // Called after each command other than a wait has played (a recorded session keeps its dumps
    // and reloads).
    std::function<void(const ScriptCommand&)> OnPlayed;

private:
    struct Custom {
        int Args;
        CustomHandler Handler;
    };
    // A command as parsed: its kind, its line, and one word of argument (frames, the bits of the
    // seconds, or an index into the tables below).
    struct Packed {
        ScriptCommand::Kind What;
        std::uint32_t Line;
        std::uint32_t Arg;
    };
    struct CustomCall {
        std::uint32_t Name;
        std::vector<std::string> Args;
    };
    // A pointer command's target as parsed; a widget's name is an index into _names.
    struct PackedTarget {
        ScriptTarget::Kind What;
        glm::vec3 Value;
        std::uint32_t Name;
    };
    // Events or log lines since the last dump.
    struct Lines {
        std::vector<std::string> Kept;
        std::size_t Dropped = 0;
    };
    ScriptCommand Unpack(const Packed& packed) const;
    std::uint32_t Intern(const std::string& name);
    void Keep(Lines& lines, const std::string& text);
    static std::vector<std::string> Take(Lines& lines);
    void Play(const ScriptCommand& command);
    std::optional<glm::vec2> ScreenPoint(const ScriptCommand& command);
    // The centre on screen of the active widget named `name`, or none with a problem logged.
    std::optional<glm::vec2> WidgetCentre(const ScriptCommand& command, const std::string& name);
    void Problem(const ScriptCommand& command, const std::string& what);

    std::map<std::string, Custom> _custom;
    std::vector<Packed> _packed;
    std::vector<PackedTarget> _targets;
    std::vector<std::string> _names;                            // key and widget names, each once
    std::unordered_map<std::string, std::uint32_t> _nameIndex;  // while parsing
    std::size_t _lastDump = 0;  // one past the last dump command: no lines are kept from there
    std::vector<CustomCall> _customCalls;
    std::size_t _next = 0;
    int _framesLeft = 0;
    std::optional<double> _secondsLeft;  // unscaled time at which the wait ends
    Engine* _engine = nullptr;
    int _logObserver = -1;
    Lines _events;
    Lines _log;
    std::vector<std::string> _dumps;
    std::vector<std::string> _problems;
};

struct GameSnapshot;

// The dump line: one JSON object of the snapshot, with the given events and log lines and the
// sounds started, then the running scene's own sections (modes/side_scenes.h), each under its key.
// Its fields are described once, in the table of docs/layers/app.md ("The dump"); fields are added
// there and never renamed or dropped.
std::string DumpGameState(const GameSnapshot& snapshot, const std::vector<std::string>& events,
                          const std::vector<std::string>& log, const std::vector<std::string>& sounds = {});

struct ScriptResult {
    int Status = 0;  // 0 played, 2 malformed
    std::optional<ScriptError> Error;
    std::vector<std::string> Dumps;
    std::vector<std::string> Problems;
};
// Parses `text`, then plays it against a fresh game of `game`'s seed and data folder.
ScriptResult PlayScript(std::string_view text, const GameOptions& game);
// The same in `game`, whose scene it starts; the game lives on for what its caller reads of it.
ScriptResult PlayScript(std::string_view text, GameSession& game);
// Plays the parsed script of `runner` against a fresh game, the runner attached before the game
// scene (or the scene named `scene`) loads so it sees the scene's first events; with `quitAtEnd`
// the game is told it quits once the script has ended, as a closed window would.
void PlayInFreshGame(ScriptRunner& runner, const GameOptions& game, bool quitAtEnd = false,
                     const std::string& scene = {});
void PlayInGame(ScriptRunner& runner, GameSession& game, bool quitAtEnd = false,
                const std::string& scene = {});

// The whole text of a script file, refusing folders, devices and files above MaxScriptBytes;
// none, with `error` saying why, when it cannot be read.
inline constexpr std::size_t MaxScriptBytes = 64u << 20;
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& error);

class SessionRecorder;

// The command line's form: reads the script file, plays it headless in a game of `game`, in its
// game scene or the scene named `scene`, and prints each dump line on `out`. A file that cannot be
// read or a malformed line is reported on `err` with status 2. With a recorder, the session is
// recorded as it plays.
int RunScriptFile(const std::string& path, const GameOptions& game, std::ostream& out, std::ostream& err,
                  const std::string& scene = {}, SessionRecorder* recorder = nullptr);

}  // namespace boltsquad
