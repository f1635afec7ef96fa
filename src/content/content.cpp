#include "content/content.h"

#include "content/game_scene.h"
#include "engine/core/engine.h"

namespace boltsquad {

void RegisterContent() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterGameTemplates();
    Engine::RegisterScene(GameSceneIndex, GameSceneName, BuildGameScene);
}

}  // namespace boltsquad
