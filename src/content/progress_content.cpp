#include "content/game_scene.h"

namespace boltsquad {

void RegisterProgressTemplates() {}
void BuildProgressObjects(SceneObject&) {}

}  // namespace boltsquad
