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

void GameSession::Start() { LoadGameScene(_engine); }

void LoadGameScene(Engine& engine) { LoadScene(engine, SceneName::Game); }

}  // namespace boltsquad
