#include "content/game_scene.h"

#include "engine/engine.h"

namespace boltsquad {

void RegisterGameTemplates() {
    RegisterProgressTemplates();
    RegisterFighterTemplates();
}

void BuildGameScene(Engine& /*engine*/) {
    SceneObject& scene = CreateObject("Game");
    BuildProgressObjects(scene);
}

std::string DescribeGameState(Engine&) { return {}; }

}  // namespace boltsquad
