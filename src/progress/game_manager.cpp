/*
 * Registers a game manager when it is created and looks one up by engine.
 */
#include "progress/game_manager.h"

#include "engine/core/engine.h"

namespace boltsquad {

GameManager* GameManager::Instance(Engine& engine) { return InstanceOf<GameManager>(engine); }

void GameManager::OnCreate() { RegisterSingleInstance(*this); }

}  // namespace boltsquad
