/*
 * Turns the command line into one run of the program and returns its exit status. RunApp binds
 * each option to a local variable, parses, and then takes the first branch that applies: the
 * manual page, a sub-command, the window probe, the window, or the headless run. Both ways of
 * playing share the helpers above them: the recording is opened first, then the log and the folder
 * lock, and only then is the GameSession built. The recorder and the lock are declared before the
 * session, so they are destroyed after it and outlive the engine that uses them.
 */
#include "app/app.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/art_tool.h"
#include "app/man_page.h"
#include "app/play_checker.h"
#include "app/quit_signals.h"
#include "app/script_runner.h"
#include "app/session_recorder.h"
#include "app/simulate.h"
#include "content/game_scene.h"
#include "content/game_session.h"
#include "content/save_tool.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/text_escape.h"

#ifdef BOLTSQUAD_HAVE_BACKEND
#include "app/window_script_runner.h"
#include "backend/window.h"
#endif

namespace boltsquad {
namespace {

// The values the top-level options are parsed into; the sub-commands have option structs of their
// own. Frames of -1 means --frames was not given: the parser refuses negative numbers, so -1
// cannot come from the player and stays distinct from an explicit 0. An empty Script, Record or
// Scene likewise means not asked for.
struct Options {
    bool Headless = false;
    int Frames = -1;
    std::string DataDir;
    std::optional<std::uint64_t> Seed;
    std::string Script;
    std::string Record;
    std::string Scene;
    std::string WindowSize = "540x960";
    bool Fullscreen = false;
    std::string Screenshot;
    bool Stats = false;
    bool HasWindow = false;
};

// The game that the command line asks for: its seed and its data folder.
GameOptions GameOf(const Options& o) { return {.Seed = o.Seed, .Folder = DataFolder::Made(o.DataDir)}; }

// "Game, Menu, Curves, ...": the scenes `--scene` opens.
std::string SceneList(const std::vector<std::string>& names) {
    // The separator goes in front of every name but the first, so an empty list gives an empty
    // string and there is no trailing comma.
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// The game cannot play without its assets: one clear error rather than a warning per asset.
bool FindAssets() {
    // The candidates are gathered only after the check has failed, for the message. A false result
    // has already been reported, so callers just return 1.
    if (Resources::HasAssetFolder()) return true;
    std::string looked;
    for (const auto& c : Resources::AssetCandidates()) looked += (looked.empty() ? "" : ", ") + c.string();
    std::fprintf(
        stderr,
        "boltsquad: no asset folder at %s (looked in: %s); set BOLTSQUAD_ASSETS to the game's assets\n",
        Resources::AssetFolder().string().c_str(), looked.empty() ? "nowhere" : looked.c_str());
    return false;
}

// A game's run writes the log into its data folder and holds the folder's lock (`lock` lives as
// long as the run), so that a second game on the same folder can warn.
void StartGameRun(const GameOptions& game, DataFolderLock& lock) {
    // The log file is set before the lock is tried, so that the messages below about the lock and
    // the leftovers are written to it too.
    Log::SetFile(game.Folder / "boltsquad.log");
    if (lock.Acquire(game.Folder)) {
        // Alone on the folder: what is left of writes cut short by a kill can go.
        if (int removed = RemoveLeftoverTemporaryFiles(game.Folder); removed > 0)
            Log::Info("removed " + std::to_string(removed) + " temporary file(s) left by interrupted saves");
        // The clean-up runs only with the lock held: without it, a temporary file here could
        // belong to a save that another game is still writing.
        return;
    }
    // Acquire gives false in two cases: with a Problem text the lock itself failed, and without
    // one another game holds it. Neither stops the run; the player is only warned that progress
    // may be lost.
    if (!lock.Problem().empty()) Log::Warning(lock.Problem() + "; the progress may not be saved");
    else
        Log::Warning("another game is using the data folder " + game.Folder.string() +
                     "; whichever saves last keeps its progress");
}

#ifdef BOLTSQUAD_HAVE_BACKEND
// The script file played in the window through the window's scripted-run interface.
class WindowScriptFile : public RunnerWindowScript {
public:
    // The recorder is kept as a plain pointer inside the callback, so it must outlive this object;
    // null means no recording, and OnPlayed is then left unset. Each dump line is flushed at once,
    // so a program reading the output through a pipe gets it while the game still runs.
    WindowScriptFile(std::string path, SessionRecorder* recorder) : _path(std::move(path)) {
        _runner.DumpSink = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
        if (recorder)
            _runner.OnPlayed = [recorder](const ScriptCommand& command) { recorder->Played(command); };
    }
    // The file is read here and not in the constructor, so a missing or unreadable script shows up
    // as a false result with its reason in the log.
    bool Prepare() override {
        std::string problem;
        std::optional<std::string> text = ReadScriptFile(_path, problem);
        if (!text) {
            Log::Warning(problem);
            return false;
        }
        return Parse(*text, _path);
    }

private:
    std::string _path;
};
#endif

// The recording asked for, open; none without --record. A recording that cannot be written stops
// the run before the game starts (status 2), so no session is played unrecorded by mistake.
bool OpenRecording(const Options& o, std::optional<SessionRecorder>& recorder) {
    // True means the run may go on, with or without a recording; callers learn which from whether
    // `recorder` holds a value.
    if (o.Record.empty()) return true;
    std::string error;
    // The recorder is built inside the caller's optional, which is why a failed Open has to reset
    // it below: a recorder left there would look like a running recording.
    if (recorder.emplace().Open(o.Record, error)) {
        if (!o.Scene.empty()) recorder->StartsIn(o.Scene);
        return true;
    }
    std::fprintf(stderr, "boltsquad: %s\n", error.c_str());
    recorder.reset();
    return false;
}

// Plays without a window, either through a script or for a fixed number of frames, then prints one
// line describing the state reached. Returns 2 when the recording cannot be opened; otherwise the
// script's own status, or 0 after a plain run.
int RunHeadless(const Options& o) {
    const GameOptions game = GameOf(o);
    std::optional<SessionRecorder> recorder;
    if (!OpenRecording(o, recorder)) return 2;
    DataFolderLock lock;
    StartGameRun(game, lock);
    InstallQuitSignals();
    // RunScriptFile is given the game's options and not a session, so this returns before one is
    // built here. o.Frames is not passed on: --frames plays no part in a scripted headless run.
    if (!o.Script.empty())
        return RunScriptFile(o.Script, game, std::cout, std::cerr, o.Scene, recorder ? &*recorder : nullptr);
    GameSession session(game);
    Engine& engine = session.GameEngine();
    // Attached before Start, so the recorder is already in place when the first scene opens.
    if (recorder) recorder->Attach(engine);
    session.Start(o.Scene);
    // Without --frames the run is 600 frames, which at 1/60 s each is 10 seconds of game time. An
    // explicit 0 is kept and steps no frame at all.
    int frames = o.Frames < 0 ? 600 : o.Frames;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < frames; ++i) {
        // The signal is looked at between frames, so a step is never cut in half. `frames` is
        // lowered to the steps completed, which keeps the closing line true: a quit seen at i = 3
        // reports 3 frames (0.05 s).
        if (QuitSignalled()) {
            frames = i;
            break;
        }
        engine.Step(dt);
    }
    // Reached after a quit signal as well as after the last frame, so the engine hears of the end
    // in both cases. The recording is finished only afterwards, and the state is described last.
    engine.NotifyQuit();
    if (recorder) recorder->Finish();
    const std::string state = DescribeGameState(engine);
    // The seed is asked of the engine because o.Seed is empty when --seed was not given. The cast
    // matches %llu, since the type behind a 64-bit seed differs between platforms.
    std::printf("boltsquad: %d frames (%.2f s) of scene %d \"%s\", %zu objects, seed %llu%s%s\n", frames,
                frames * dt, engine.ActiveSceneIndex(), engine.ActiveSceneName().c_str(),
                engine.Scene().Count(), static_cast<unsigned long long>(Random::CurrentSeed(engine)),
                state.empty() ? "" : ", ", state.c_str());
    return 0;
}

}  // namespace

// The parser keeps references to the variables bound below, so they must all stay alive until
// parse has returned. Nothing here touches the data folder or the assets before that point, so a
// wrong command line ends without side effects.
int RunApp(int argc, char** argv) {
    CLI::App app{"Boltsquad: build a squad of fighter robots, merge them, and battle waves of enemies.",
                 "boltsquad"};
    app.set_version_flag("--version", std::string("boltsquad ") + BOLTSQUAD_VERSION);
    Options o;
    app.add_flag("--headless", o.Headless, "Run without a window");
    app.add_option("--frames", o.Frames,
                   "Number of frames of 1/60 s to run (headless default 600; window: until closed)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", o.DataDir, "Folder for the save file, preferences, analytics and the log");
    // A validator answers with an empty string for a good value and with the error text for a bad
    // one. Any '-' in the text is refused, so -5 gives a message and not a seed near the top of
    // the 64-bit range.
    app.add_option("--seed", o.Seed, "Seed of the random source (0 or more), for repeatable runs")
        ->check(CLI::Validator(
            [](std::string& text) {
                // Unsigned parsing would wrap a negative seed around to a huge one.
                return text.find('-') == std::string::npos ? std::string() : "must be 0 or more, not " + text;
            },
            "SEED"));
    app.add_option("--script", o.Script,
                   "Play a script of commands (wait, press, move, release, key, click, pad, resize, dump, "
                   "reload) against the scene that opens");
    app.add_option("--record", o.Record,
                   "Record every input of the session into FILE as a script that --script replays (with the "
                   "seed and the window size in its first lines; the window then steps fixed frames)")
        ->type_name("FILE");
    // Fetched before parsing because both the help text and the validator need the names. The
    // validator holds its own copy of the list.
    const std::vector<std::string> scenes = GameSceneNames();
    app.add_option("--scene", o.Scene, "Open this scene instead of the game: " + SceneList(scenes))
        ->type_name("NAME")
        ->check(CLI::Validator(
            [scenes](std::string& name) {
                // The match is exact, upper and lower case included.
                if (std::find(scenes.begin(), scenes.end(), name) != scenes.end()) return std::string();
                return "no scene named \"" + EscapeText(name) + "\"; the scenes are " + SceneList(scenes);
            },
            ""));
    // default_str only sets the text that the help and the manual page show; the value used
    // without the option is the initialiser in Options. The two must be changed together, and the
    // same goes for the other default_str calls below.
    app.add_option("--window", o.WindowSize, "Window size as WIDTHxHEIGHT")->default_str("540x960");
    app.add_flag("--fullscreen", o.Fullscreen, "Open the window full screen");
    app.add_option("--screenshot", o.Screenshot, "Write a PNG of the last frame to this file");
    app.add_flag("--stats", o.Stats, "Print frame-time and draw-call figures at exit");
    app.add_flag("--has-window", o.HasWindow, "Exit with 0 when a window can be opened here");
    // No help group: the build's way to write the manual page, not a player's option.
    bool manPage = false;
    app.add_flag("--man", manPage, "Write the manual page (roff) to standard output")->group("");
    auto* save = app.add_subcommand("save", "Show, export, import or reset the save file");
    // Exactly one of the four commands below must follow, so a bare `boltsquad save` is a parse
    // error and not a run that does nothing.
    save->require_subcommand(1);
    std::string showFile, exportFile, importFile;
    auto* show = save->add_subcommand("show", "Print the save file (or FILE) as JSON");
    show->add_option("FILE", showFile, "A save file to read instead of the one in the data folder");
    auto* exportCmd = save->add_subcommand("export", "Write the save file as JSON");
    exportCmd->add_option("FILE", exportFile, "The JSON file to write")->required();
    auto* importCmd = save->add_subcommand("import", "Replace the save file with a validated JSON record");
    importCmd->add_option("FILE", importFile, "The JSON file to read")->required();
    auto* reset = save->add_subcommand("reset", "Start a fresh game: write a new record over the save file");
    auto* check =
        app.add_subcommand("check", "Play random sessions and check the game's invariants after every frame");
    PlayCheckOptions checkOptions;
    // Kept apart from checkOptions so that "not given" can be told from 0; it is copied over after
    // parsing only when it is 0 or more.
    int checkSessions = -1;
    check->add_option("--first-seed", checkOptions.FirstSeed,
                      "The first session's seed (then one more each)");
    check->add_option("--sessions", checkSessions, "Sessions to play (default: until --seconds have passed)")
        ->check(CLI::NonNegativeNumber);
    check->add_option("--seconds", checkOptions.Seconds, "Wall-clock seconds to play sessions for")
        ->default_str("60")
        ->check(CLI::NonNegativeNumber);
    check->add_option("--commands", checkOptions.Commands, "Commands in each random session")
        ->default_str("200")
        ->check(CLI::Range(1, 100000));
    check->add_option("--out", checkOptions.OutDir, "Folder for the script files of a failing session");
    check->add_option("--replay", checkOptions.Replay, "Check this script file instead of random sessions");
    auto* simulate = app.add_subcommand(
        "simulate", "Play whole games headless with a policy and print the balance per level");
    SimulateOptions simulateOptions;
    simulate->add_option("--games", simulateOptions.Games, "Games to play for each policy")
        ->default_str("10")
        ->check(CLI::Range(1, 1000000));
    // Every name given is checked against PolicyNames during parsing, so a misspelt policy stops
    // the run before any game is played.
    simulate
        ->add_option("--policy", simulateOptions.Policies,
                     "merger, buyer, idle, still or tutorial (again for more than one)")
        ->default_str("merger")
        ->check(CLI::IsMember(PolicyNames()));
    // This is a different option from the top-level --seed: `simulate --seed 5` sets this one,
    // while a --seed placed before the command's name fills o.Seed, which the simulation is not
    // given.
    simulate->add_option("--seed", simulateOptions.Seed,
                         "The run's seed; game N plays with a seed made from it");
    simulate->add_flag("--isolate", simulateOptions.Isolate,
                       "Play each game in a worker process of its own, so a crash costs only its game");
    simulate->add_option("--jobs", simulateOptions.Jobs, "Games played at once (default: every core)")
        ->check(CLI::Range(1, 1024));
    simulate->add_option("--battle-cap", simulateOptions.BattleCap, "Battles at most in one game")
        ->default_str("30")
        ->check(CLI::Range(1, 10000));
    simulate->add_option("--json", simulateOptions.Json,
                         "Write the figures and every game's battles as JSON");
    simulate->add_option("--plot", simulateOptions.Plot, "Write an SVG chart of the win rate per level");
    auto* art = app.add_subcommand(
        "art", "Make the game's pictures from its models with its renderer (needs a display or xvfb-run)");
    // The game's options (--data-dir) may follow the sub-command's name.
    art->fallthrough();
    ArtOptions artOptions;
    art->add_option("--root", artOptions.Root, "The folder the pictures' paths start from (the repository)")
        ->default_str(".");
    art->add_option("--only", artOptions.Only, "Only the pictures whose path contains this (again for more)");
    art->add_option("--supersample", artOptions.Supersample, "Drawn at this many times the size, then shrunk")
        ->default_str("4")
        ->check(CLI::Range(1, 8));
    // No sub-command means play the game; two at once are refused.
    app.require_subcommand(0, 1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Requests for help or the version arrive here as exceptions too. exit prints the fitting
        // text and returns 0 for those, and a code of 100 or more for a real error.
        return app.exit(e);
    }
    // Answered ahead of the asset check and the data folder, so a build can write the page before
    // any assets are in place.
    if (manPage) {
        WriteManPage(app, std::cout);
        return 0;
    }

    // A write past a file-size limit then fails with its reason instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // The sub-commands come before the game's own asset check, and each that plays or draws makes
    // the check for itself.
    if (*simulate) {
        if (!FindAssets()) return 1;
        Log::SetEcho(false);
        return RunSimulate(simulateOptions, std::cout, std::cerr);
    }
    if (*art) {
        if (!FindAssets()) return 1;
        return RunArt(artOptions, std::cout, std::cerr);
    }
    if (*check) {
        if (!FindAssets()) return 1;
        if (checkSessions >= 0) checkOptions.Sessions = checkSessions;
        return RunPlayCheck(checkOptions, std::cout, std::cerr);
    }
    // Works on the save file alone, so it asks for no assets. One of the four branches below is
    // bound to return, because parsing demanded one of these commands.
    if (*save) {
        const std::filesystem::path folder = DataFolder::Made(o.DataDir);
        Log::SetFile(folder / "boltsquad.log");
        if (*show)
            return SaveShow(folder,
                            showFile.empty() ? std::nullopt : std::optional<std::filesystem::path>(showFile),
                            std::cout, std::cerr);
        if (*exportCmd) return SaveExport(folder, exportFile, std::cout, std::cerr);
        if (*importCmd) return SaveImport(folder, importFile, std::cout, std::cerr);
        if (*reset) return SaveReset(folder, std::cout, std::cerr);
    }
    // The window probe is let through without assets, since it only asks whether a window can be
    // opened.
    if (!o.HasWindow && !FindAssets()) return 1;
#ifdef BOLTSQUAD_HAVE_BACKEND
    if (o.HasWindow) return CanOpenWindow() ? 0 : 1;
    if (!o.Headless) {
        WindowOptions w;
        w.Size = o.WindowSize;
        w.Fullscreen = o.Fullscreen;
        w.Frames = o.Frames;
        w.Screenshot = o.Screenshot;
        w.Stats = o.Stats;
        const GameOptions game = GameOf(o);
        std::optional<SessionRecorder> recorder;
        if (!OpenRecording(o, recorder)) return 2;
        DataFolderLock lock;
        StartGameRun(game, lock);
        GameSession session(game);
        // The window borrows the engine; the session stays in this scope until RunWindow has
        // returned. Start is handed over as a callback, so the window chooses the moment the scene
        // opens.
        w.Game = &session.GameEngine();
        w.StartGame = [&session, scene = o.Scene] { session.Start(scene); };
        std::optional<WindowScriptFile> script;
        // emplace returns the object inside the optional, whose address stays valid until the end
        // of this block, past RunWindow.
        if (!o.Script.empty()) w.Script = &script.emplace(o.Script, recorder ? &*recorder : nullptr);
        w.QuitRequested = QuitSignalled;
        if (recorder) {
            // A replay steps frames of 1/60 s: the window steps such frames too, at the clock's pace.
            w.PacedFixedFrames = true;
            // Only the last part of the path is shown: runs/a.txt appears as a.txt.
            w.Notice = "Recording to " + std::filesystem::path(o.Record).filename().string();
            recorder->Attach(session.GameEngine());
        }
        InstallQuitSignals();
        // The status is held back so that the recording can be finished before returning.
        const int status = RunWindow(w);
        if (recorder) recorder->Finish();
        return status;
    }
#else
    if (o.HasWindow) return 1;
    if (!o.Headless) Log::Info("this build has no window; running headless");
#endif
    // Reached with --headless, and in a build without a window by every run that plays the game.
    return RunHeadless(o);
}

}  // namespace boltsquad
