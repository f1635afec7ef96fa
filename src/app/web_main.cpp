// The browser's build: what the page's address asks for (page_address.h), the page's game (a
// GameSession, as every game starts), started once its data folder is loaded from the browser's
// storage.
// The command line, the save tools, `simulate` and `check` have no place in a page and are not
// built here.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/page_address.h"
#include "app/script_runner.h"
#include "app/window_script_runner.h"
#include "backend/web_window.h"
#include "backend/window.h"
#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"

namespace boltsquad {
namespace {

// Where the page's preloaded files and the browser's storage appear in the page's file system.
constexpr const char* PageAssets = "/assets";
constexpr const char* PageDataFolder = "/boltsquad";

// The page's dump outside a scripted run: the game's state and the sounds since the last one. Events
// and log lines are recorded in scripted runs only; the console shows the log.
std::string UnscriptedDump(Engine& engine) {
    std::string line = DumpGameState(TakeSnapshot(engine), {}, {}, Audio::Started(engine));
    Audio::ClearStarted(engine);
    return line;
}

// A script from the page's address, played through the window's scripted-run interface.
class PageScript : public RunnerWindowScript {
public:
    // A script that cannot be read comes with its problem, and is refused when the run starts.
    PageScript(std::string text, std::string source, std::string problem = {})
        : _text(std::move(text)), _source(std::move(source)), _problem(std::move(problem)) {
        _runner.DumpSink = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            AddPageDump(line);
        };
    }
    bool Prepare() override {
        if (!_problem.empty()) {
            Log::Warning(_problem);
            return false;
        }
        const bool parsed = Parse(_text, _source);
        _text.clear();
        return parsed;
    }
    // The runner's dump while it plays; before it starts and once it is over, the game's state.
    std::string TakeDump(Engine& engine) {
        return _runner.Attached() ? _runner.TakeDump() : UnscriptedDump(engine);
    }

private:
    std::string _text;
    std::string _source;
    std::string _problem;
};

// What the page's game needs for as long as the page lives.
struct PageSession {
    PageAddress Address;
    std::optional<PageScript> Script;
    // The page's one game, its data folder on the browser's storage.
    std::optional<GameSession> Game;
};

void StartGame(PageSession& session) {
    Engine& engine = session.Game->GameEngine();
    // Whatever read the preferences before the storage had loaded saw an empty folder; they are
    // read again from the loaded one, so that a save never writes those defaults over them.
    Prefs::Reload(engine);
    std::string scene = session.Address.Scene;
    if (!scene.empty()) {
        const std::vector<std::string> names = GameSceneNames();
        if (std::find(names.begin(), names.end(), scene) == names.end()) {
            Log::Warning("the page's address: the game starts in its first scene instead");
            scene.clear();
        }
    }
    session.Game->Start(scene);
}

}  // namespace
}  // namespace boltsquad

int main() {
    using namespace boltsquad;
    Resources::SetAssetFolder(PageAssets);
    // Kept until the page closes: the browser calls the game long after main returns.
    auto* session = new PageSession;
    session->Address = ParsePageAddress(emscripten_run_script_string("location.search"));
    for (const std::string& problem : session->Address.Problems) Log::Warning(problem);

    const PageAddress& address = session->Address;
    if (address.ScriptText) {
        session->Script.emplace(*address.ScriptText, "the page's script");
    } else if (address.ScriptFile) {
        std::string problem;
        std::optional<std::string> text = ReadScriptFile(*address.ScriptFile, problem);
        session->Script.emplace(text.value_or(""), *address.ScriptFile, text ? "" : problem);
    } else if (address.ScriptAsked) {
        session->Script.emplace("", "the page's script",
                                "the page's address names no script that can be played");
    }

    session->Game.emplace(GameOptions{.Seed = address.Seed, .Folder = PageDataFolder});
    Engine& engine = session->Game->GameEngine();

    WebWindowOptions options;
    options.DataFolder = PageDataFolder;
    options.Frames = address.Frames;
    options.StepsPerFrame = address.Speed;
    options.Game = &engine;
    options.StartGame = [session] { StartGame(*session); };
    if (session->Script) {
        options.Script = &*session->Script;
        options.Dump = [session, game = &engine] { return session->Script->TakeDump(*game); };
    } else {
        options.Dump = [game = &engine] { return UnscriptedDump(*game); };
    }
    RunWebWindow(std::move(options));
    return 0;
}
