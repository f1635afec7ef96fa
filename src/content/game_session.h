#pragma once
// One game, the way every part of the program starts one: the content registered (once in the
// process), an engine of its own with its random source seeded and its data folder set, and the
// game scene loaded by Start. Several sessions live side by side in one process and each plays
// exactly as it would alone.
//
//   GameSession game({.Seed = 5, .Folder = "/tmp/save"});
//   runner.Attach(game.GameEngine());  // anything that must hear the scene's first events
//   game.Start();
//   game.GameEngine().StepFrames(600);
#include <cstdint>
#include <filesystem>
#include <optional>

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
    // Loads the game scene, at once when called between frames.
    void Start();

private:
    Engine _engine;
};

// Loads the game scene in `engine` afresh (a reload), at once when called between frames.
void LoadGameScene(Engine& engine);

}  // namespace boltsquad
