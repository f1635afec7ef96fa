#pragma once
// Where the window draws a part of a posed bot: the poses of the frame (ProceduralPose) turned
// into world-space corrections, and each part's drawn placement found from its nearest posed
// ancestor. Parts under no posed target are drawn where they are.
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
    int PosedTargets() const { return static_cast<int>(_targets.size()); }

private:
    const glm::mat4* CorrectionOf(const SceneObject& object) const;

    // Each target with its world matrix × the pose × its inverse, applied to anything under it.
    // A frame has a few dozen at most: a short list searched by address beats a hash table.
    std::vector<const SceneObject*> _targets;
    std::vector<glm::mat4> _corrections;
    // The roots of the targets' trees: a part under another root (a shot, the ground) is not
    // looked up further.
    std::vector<const SceneObject*> _roots;
    // The last parent asked about and its correction (siblings come in runs), or null for none.
    const SceneObject* _lastParent = nullptr;
    const glm::mat4* _lastCorrection = nullptr;
};

}  // namespace boltsquad
