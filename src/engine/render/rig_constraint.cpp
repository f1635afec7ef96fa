/*
 * Blends an object between its rest position and a weighted average of sources, in world space.
 */
#include "engine/render/rig_constraint.h"

#include <algorithm>

#include <glm/common.hpp>

namespace boltsquad {

void MultiPositionConstraint::SetWeight(float weight) { _weight = std::clamp(weight, 0.0f, 1.0f); }

std::optional<glm::vec3> MultiPositionConstraint::SourcePosition() const {
    glm::vec3 sum(0);
    float total = 0;
    for (const auto& source : Sources) {
        if (!source.Object || source.Weight <= 0) continue;
        sum += source.Object->Position() * source.Weight;
        total += source.Weight;
    }
    if (total <= 0) return std::nullopt;
    // Dividing by the total means weights need not sum to 1: weights 1 and 3 at x = 0 and 4 give
    // 3.
    return sum / total + Offset;
}

void MultiPositionConstraint::Apply() {
    SceneObject* target = ConstrainedObject.Get();
    if (!target) return;
    // Captured before the first move; reading it later would take an already pulled position as
    // rest.
    if (!_rest) _rest = target->LocalPosition();
    auto source = SourcePosition();
    SceneObject* parent = target->Parent();
    // Converted on each call, so the rest position follows a moving parent.
    glm::vec3 rest = parent ? parent->TransformPoint(*_rest) : *_rest;
    target->SetPosition(source ? glm::mix(rest, *source, _weight) : rest);
}

void MultiPositionConstraint::OnFrame() {
    if (ApplyEachFrame) Apply();
}

}  // namespace boltsquad
