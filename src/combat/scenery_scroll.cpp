#include "combat/scenery_scroll.h"

#include "combat/paralax3d.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

void SceneryScroll::OnFrame() {
    Paralax3D* ground = Paralax3D::Instance(EngineOf(*this));
    const float speed = ground ? ground->CurrentSpeed() : 0;
    if (speed <= 0 || Period <= 0) return;
    const float d = speed * Time::DeltaTime(EngineOf(*this));
    for (SceneObject* layout : Object().Children())
        for (SceneObject* part : layout->Children()) {
            if (part->LossyScale().z >= Period / 2) continue;
            glm::vec3 position = part->Position();
            position.z -= d;
            if (position.z < NearZ) position.z += Period;
            part->SetPosition(position);
        }
}

}  // namespace boltsquad
