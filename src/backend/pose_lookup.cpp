#include "backend/pose_lookup.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/procedural_pose.h"

namespace boltsquad {

void PoseLookup::Begin(const std::vector<Handle<ProceduralPose>>& poses) {
    _corrections.clear();
    _lastParent = nullptr;
    _lastCorrection = nullptr;
    for (const auto& handle : poses) {
        const ProceduralPose* pose = handle.Get();
        if (!pose || !pose->IsActiveAndEnabled() || !pose->IsPosing()) continue;
        const SceneObject* target = pose->Target();
        if (!target || !target->ActiveInHierarchy()) continue;
        const glm::mat4& world = target->LocalToWorld();
        _corrections[target] = world * pose->Matrix() * glm::affineInverse(world);
    }
}

glm::mat4 PoseLookup::WorldOf(const SceneObject& object) {
    if (_corrections.empty()) return object.LocalToWorld();
    if (auto own = _corrections.find(&object); own != _corrections.end())
        return own->second * object.LocalToWorld();
    const SceneObject* parent = object.Parent();
    if (!parent) return object.LocalToWorld();
    if (parent != _lastParent) {
        _lastParent = parent;
        _lastCorrection = nullptr;
        for (const SceneObject* o = parent; o; o = o->Parent())
            if (auto it = _corrections.find(o); it != _corrections.end()) {
                _lastCorrection = &it->second;
                break;
            }
    }
    return _lastCorrection ? *_lastCorrection * object.LocalToWorld() : object.LocalToWorld();
}

}  // namespace boltsquad
