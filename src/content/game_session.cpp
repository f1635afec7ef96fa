/*
 * Readies an engine, then loads a scene: the constructor applies the seed and data folder, so both
 * are set before Start runs.
 */
#include "content/game_session.h"

#include "content/content.h"
#include "engine/core/data_folder.h"
#include "engine/core/random.h"
#include "progress/scene_name.h"

namespace boltsquad {

GameSession::GameSession(const GameOptions& options) {
    RegisterContent();
    if (options.Seed) Random::Seed(_engine, *options.Seed);
    if (!options.Folder.empty()) DataFolder::Set(_engine, options.Folder);
}

void GameSession::Start(const std::string& scene) {
    if (scene.empty()) LoadGameScene(_engine);
    else _engine.LoadScene(scene);
}

std::vector<std::string> GameSceneNames() {
    // Registers here too, so the names can be listed without a GameSession.
    RegisterContent();
    return Engine::SceneNames();
}

void LoadGameScene(Engine& engine) { LoadScene(engine, SceneName::Game); }

}  // namespace boltsquad
