// The browser's build: what the page's address asks for (page_address.h), the game's services,
// and the game started on the page once its data folder is loaded from the browser's storage.
// The command line, the save tools, `simulate` and `check` have no place in a page and are not
// built here.
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/page_address.h"
#include "app/script_runner.h"
#include "app/window_script_runner.h"
#include "backend/web_window.h"
#include "backend/window.h"
#include "content/content.h"
#include "engine/core/audio.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"

namespace boltsquad {
namespace {

// Where the page's preloaded files and the browser's storage appear in the page's file system.
constexpr const char* PageAssets = "/assets";
constexpr const char* PageDataFolder = "/boltsquad";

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
    std::string TakeDump() { return _runner.TakeDump(); }

private:
    std::string _text;
    std::string _source;
    std::string _problem;
};

// What the page's game needs for as long as the page lives.
struct PageSession {
    PageAddress Address;
    std::optional<PageScript> Script;
};

void StartGame(const PageSession& session, Engine& engine) {
    // Set once the browser's storage is loaded into the folder: the preferences are read here.
    DataFolder::Set(PageDataFolder);
    if (session.Address.Seed) Random::Seed(*session.Address.Seed);
    RegisterContent();
    if (!session.Address.Scene.empty()) {
        if (engine.LoadScene(session.Address.Scene)) return;
        Log::Warning("the page's address: the game starts in its first scene instead");
    }
    engine.LoadScene(GameSceneIndex);
}

// The page's dump without a script: the game's state and the sounds since the last one. Events
// and log lines are recorded in scripted runs only; the console shows the log.
std::string UnscriptedDump() {
    std::string line = DumpGameState({}, {}, Audio::Started());
    Audio::ClearStarted();
    return line;
}

}  // namespace
}  // namespace boltsquad

int main() {
    using namespace boltsquad;
    Resources::SetAssetFolder(PageAssets);
    // Kept until the page closes: the browser calls the game long after main returns.
    auto* session = new PageSession{ParsePageAddress(emscripten_run_script_string("location.search")), {}};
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

    WebWindowOptions options;
    options.DataFolder = PageDataFolder;
    options.Frames = address.Frames;
    options.StepsPerFrame = address.Speed;
    options.StartGame = [session](Engine& engine) { StartGame(*session, engine); };
    if (session->Script) {
        options.Script = &*session->Script;
        options.Dump = [session] { return session->Script->TakeDump(); };
    } else {
        options.Dump = UnscriptedDump;
    }
    RunWebWindow(std::move(options));
    return 0;
}
