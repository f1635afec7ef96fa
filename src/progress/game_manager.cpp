/*
 * Registers the manager at creation as the single instance that Instance() looks up.
 */
#include "progress/game_manager.h"

#include "engine/core/engine.h"

namespace boltsquad {

GameManager* GameManager::Instance() { return InstanceOf<GameManager>(); }

void GameManager::OnCreate() { RegisterSingleInstance(*this); }

}  // namespace boltsquad
