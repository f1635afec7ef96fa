#include "content/game_scene.h"

#include "engine/engine.h"

namespace boltsquad {

void RegisterGameTemplates() {}

void BuildGameScene(Engine& /*engine*/) {
    CreateObject("Game");
}

}  // namespace boltsquad

namespace boltsquad {
std::string DescribeGameState(Engine&) { return {}; }
}  // namespace boltsquad
