#include "content/content.h"

#include <mutex>

#include "content/game_scene.h"
#include "content/sound_content.h"
#include "engine/core/engine.h"
#include "modes/side_scenes.h"
#include "progress/scene_name.h"

namespace boltsquad {

void RegisterContent() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        RegisterGameTemplates();
        RegisterSounds();
        // The game scene is the first one built, at index 0; everything else loads it by name.
        Engine::RegisterScene(0, EnumName(SceneName::Game), BuildGameScene);
        // The menu and the side scenes, each under its own index and name.
        RegisterSideScenes();
    });
}

}  // namespace boltsquad
