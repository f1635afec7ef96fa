#include "content/content.h"

#include <mutex>

#include "content/game_scene.h"
#include "content/sound_content.h"
#include "engine/core/engine.h"
#include "modes/collect_scene.h"
#include "modes/curves_scene.h"
#include "modes/puzzle_scene.h"
#include "modes/shop_scene.h"
#include "progress/scene_name.h"

namespace boltsquad {

void RegisterContent() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        RegisterGameTemplates();
        RegisterSounds();
        // The game scene is the first one built, at index 0; everything else loads it by name.
        Engine::RegisterScene(0, EnumName(SceneName::Game), BuildGameScene);
        RegisterCurvesScene();
        RegisterPuzzleScene();
        RegisterShopScene();
        RegisterCollectScene();
    });
}

}  // namespace boltsquad
