#pragma once
// A fresh engine over a temporary data folder, with the log captured, and a listener that
// records every "loaded" record it hears.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "progress/events_name.h"
#include "progress/main_model.h"

namespace boltsquad::testing {

namespace fs = std::filesystem;

constexpr float Dt = 1.0f / 60.0f;

inline fs::path MakeTempFolder(const char* tag) {
    std::string pattern =
        (fs::temp_directory_path() / (std::string("boltsquad-") + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// Hears "loaded" while enabled, keeping a copy of each record's plain fields.
class LoadedListener : public ComponentOf<LoadedListener> {
public:
    std::vector<MainModel*> Heard;
    void OnEnable() override { ListenEvent<EventsName::loaded>(EngineOf(*this), Handler()); }
    void OnDisable() override { StopListeningEvent<EventsName::loaded>(EngineOf(*this), Handler()); }
    void OnLoaded(MainModel* model) { Heard.push_back(model); }

private:
    Delegate<void(MainModel*)> Handler() {
        return Delegate<void(MainModel*)>::Bind(this, &LoadedListener::OnLoaded);
    }
};

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = MakeTempFolder("progress");
        DataFolder::Set(engine, _folder);
    }
    void TearDown() override {
        Resources::SetAssetFolder({});
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }
    // An asset folder of this test's own holding LevelConfig.json with `text`.
    void UseLevelConfig(const std::string& text) {
        fs::path assets = _folder / "assets";
        fs::create_directories(assets);
        std::ofstream(assets / "LevelConfig.json") << text;
        Resources::SetAssetFolder(assets);
    }
    // An asset folder without a LevelConfig.
    void UseNoLevelConfig() {
        fs::create_directories(_folder / "empty-assets");
        Resources::SetAssetFolder(_folder / "empty-assets");
    }
    fs::path SaveFile() const { return _folder / "MainModel.save"; }

    fs::path _folder;
    LogCapture log;
    Engine engine;
};

}  // namespace boltsquad::testing
