#pragma once
// One game, the way every part of the program starts one: the content registered (once in the
// process), an engine of its own with its random source seeded and its data folder set, and the
// game scene (or another scene, by name) loaded by Start. Several sessions live side by side in one process
// and each plays exactly as it would alone.
//
//   GameSession game({.Seed = 5, .Folder = "/tmp/save"});
//   runner.Attach(game.GameEngine());  // anything that must hear the scene's first events
//   game.Start();
//   game.GameEngine().StepFrames(600);
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace boltsquad {

struct GameOptions {
    std::optional<std::uint64_t> Seed;  // none: from the clock
    std::filesystem::path Folder;       // the data folder; empty: the default one
};

class GameSession {
public:
    explicit GameSession(const GameOptions& options = {});
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& GameEngine() { return _engine; }
    // Loads the game scene, or the scene named `scene` ("Curves"), at once when called between
    // frames. An unknown name loads nothing, with a warning naming it.
    void Start(const std::string& scene = {});

private:
    Engine _engine;
};

// Every scene a game can open, by name, in build-index order ("Game" first); the content is
// registered first.
std::vector<std::string> GameSceneNames();

// Loads the game scene in `engine` afresh (a reload), at once when called between frames.
void LoadGameScene(Engine& engine);

}  // namespace boltsquad
