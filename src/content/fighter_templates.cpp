#include "content/game_scene.h"

namespace boltsquad {

void RegisterFighterTemplates() {}

}  // namespace boltsquad
