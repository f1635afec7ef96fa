#pragma once
// The script runner behind the window's scripted-run interface (backend/window.h), for the
// desktop's window and the page: the whole text is parsed before the run, and the problems met
// while playing are logged when it ends. Built where the window is.
#include <string>
#include <string_view>

#include "app/script_runner.h"
#include "backend/window.h"
#include "engine/core/log.h"

namespace boltsquad {

class RunnerWindowScript : public WindowScript {
public:
    void AddCommand(const std::string& name, int words, Command run) override {
        _runner.AddCommand(name, words, std::move(run));
    }
    void Attach(Engine& engine) override { _runner.Attach(engine); }
    bool Advance() override { return _runner.Advance(); }
    void Finish() override {
        for (const std::string& problem : _runner.Problems()) Log::Warning("script: " + problem);
        _runner.Detach();
    }

protected:
    // False, with the line's problem logged under `source` (the file, say), when it is malformed.
    bool Parse(std::string_view text, const std::string& source) {
        if (auto error = _runner.Parse(text)) {
            Log::Warning(source + ": " + error->Text());
            return false;
        }
        return true;
    }

    ScriptRunner _runner;
};

}  // namespace boltsquad
