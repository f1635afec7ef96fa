#pragma once
// Where the window draws a part of a posed bot: the poses of the frame (ProceduralPose) turned
// into world-space corrections, and each part's drawn placement found from its nearest posed
// ancestor. Parts under no posed target are drawn where they are.
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/handle.h"

namespace boltsquad {

class ProceduralPose;
class SceneObject;

class PoseLookup {
public:
    // Takes the frame's poses; those that do nothing are left out.
    void Begin(const std::vector<Handle<ProceduralPose>>& poses);
    // The world matrix to draw `object` with.
    glm::mat4 WorldOf(const SceneObject& object);
    int PosedTargets() const { return static_cast<int>(_corrections.size()); }

private:
    // Target → its world matrix × the pose × its inverse: applied to anything under the target.
    std::unordered_map<const SceneObject*, glm::mat4> _corrections;
    // The last parent asked about and its correction (siblings come in runs), or null for none.
    const SceneObject* _lastParent = nullptr;
    const glm::mat4* _lastCorrection = nullptr;
};

}  // namespace boltsquad
