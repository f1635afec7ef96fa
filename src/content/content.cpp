#include "content/content.h"

#include "content/game_scene.h"
#include "content/sound_content.h"
#include "engine/core/engine.h"
#include "modes/collect_scene.h"
#include "modes/curves_scene.h"
#include "modes/puzzle_scene.h"
#include "modes/shop_scene.h"

namespace boltsquad {

void RegisterContent() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterGameTemplates();
    RegisterSounds();
    Engine::RegisterScene(GameSceneIndex, GameSceneName, BuildGameScene);
    RegisterCurvesScene();
    RegisterPuzzleScene();
    RegisterShopScene();
    RegisterCollectScene();
}

}  // namespace boltsquad
