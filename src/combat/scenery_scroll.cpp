#include "combat/scenery_scroll.h"

#include <glm/mat3x3.hpp>

#include "combat/paralax3d.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

void SceneryScroll::OnFrame() {
    Paralax3D* ground = Paralax3D::Instance(EngineOf(*this));
    const float speed = ground ? ground->CurrentSpeed() : 0;
    if (speed <= 0 || Period <= 0) return;
    const float d = speed * Time::DeltaTime(EngineOf(*this));
    // The parts move in their layout's space: the world's step along -z and the period, turned
    // into the layout's space once per layout, so that no part's world placement is made here.
    for (SceneObject* layout : Object().Children()) {
        const glm::mat4& world = layout->LocalToWorld();
        const glm::mat3 toLocal(layout->WorldToLocal());
        const glm::vec3 step = toLocal * glm::vec3(0, 0, -d);
        const glm::vec3 round = toLocal * glm::vec3(0, 0, Period);
        for (SceneObject* part : layout->Children()) {
            if (part->LossyScale().z >= Period / 2) continue;
            glm::vec3 position = part->LocalPosition() + step;
            const float worldZ =
                world[0].z * position.x + world[1].z * position.y + world[2].z * position.z + world[3].z;
            if (worldZ < NearZ) position += round;
            part->SetLocalPosition(position);
        }
    }
}

}  // namespace boltsquad
