/*
 * Gives the world matrix an object should be drawn with when it or an ancestor is being posed.
 * Begin gathers one world-space correction per active pose, and WorldOf multiplies an object's
 * matrix by its own correction or the nearest ancestor's. Begin must run again whenever poses or
 * transforms change, as the corrections are snapshots.
 */
#include "backend/pose_lookup.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/procedural_pose.h"

namespace boltsquad {

void PoseLookup::Begin(const std::vector<Handle<ProceduralPose>>& poses) {
    _targets.clear();
    _corrections.clear();
    _roots.clear();
    // The cached correction points into the vector just cleared.
    _lastParent = nullptr;
    _lastCorrection = nullptr;
    for (const auto& handle : poses) {
        const ProceduralPose* pose = handle.Get();
        if (!pose || !pose->IsActiveAndEnabled() || !pose->IsPosing()) continue;
        SceneObject* target = pose->Target();
        if (!target || !target->ActiveInHierarchy()) continue;
        const glm::mat4& world = target->LocalToWorld();
        _targets.push_back(target);
        // Going through the target's space and back lets one matrix serve the whole subtree: for a
        // child at world * local the product is world * pose * local.
        _corrections.push_back(world * pose->Matrix() * glm::affineInverse(world));
        const SceneObject* root = &target->Root();
        if (std::find(_roots.begin(), _roots.end(), root) == _roots.end()) _roots.push_back(root);
    }
}

const glm::mat4* PoseLookup::CorrectionOf(const SceneObject& object) const {
    auto it = std::find(_targets.begin(), _targets.end(), &object);
    return it == _targets.end() ? nullptr : &_corrections[static_cast<std::size_t>(it - _targets.begin())];
}

glm::mat4 PoseLookup::WorldOf(const SceneObject& object) {
    if (_targets.empty()) return object.LocalToWorld();
    if (const glm::mat4* own = CorrectionOf(object)) return *own * object.LocalToWorld();
    const SceneObject* parent = object.Parent();
    if (!parent) return object.LocalToWorld();
    // Consecutive siblings share a parent, so the search up the tree runs once for them.
    if (parent != _lastParent) {
        _lastParent = parent;
        _lastCorrection = nullptr;
        const SceneObject* root = parent;
        while (root->Parent()) root = root->Parent();
        // Hierarchies without a pose skip the search through their ancestors.
        if (std::find(_roots.begin(), _roots.end(), root) != _roots.end())
            for (const SceneObject* o = parent; o && !_lastCorrection; o = o->Parent())
                _lastCorrection = CorrectionOf(*o);
    }
    return _lastCorrection ? *_lastCorrection * object.LocalToWorld() : object.LocalToWorld();
}

}  // namespace boltsquad
