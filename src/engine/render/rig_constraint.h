#pragma once
// A multi-position rig constraint: pulls a constrained object towards the weighted average of
// source objects' positions, blended by the constraint's weight (0 leaves it at its rest
// position, 1 puts it on the sources' average).
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

struct ConstraintSource {
    Handle<SceneObject> Object;
    float Weight = 1;
};

class MultiPositionConstraint : public ComponentOf<MultiPositionConstraint> {
public:
    MultiPositionConstraint() = default;

    float Weight() const { return _weight; }
    // Clamped to 0..1.
    void SetWeight(float weight);

    Handle<SceneObject> ConstrainedObject;
    std::vector<ConstraintSource> Sources;
    // Added to the sources' average.
    glm::vec3 Offset{0};
    // Run Apply after every frame's steps; off, the constraint is state only.
    bool ApplyEachFrame = false;

    // The weighted average of the live sources plus Offset, or none without a live source of
    // positive weight.
    std::optional<glm::vec3> SourcePosition() const;
    // Puts the constrained object between its rest position and SourcePosition by Weight. The
    // rest position is its local position the first time Apply runs (or SetRestPosition).
    void Apply();
    void SetRestPosition(glm::vec3 localPosition) { _rest = localPosition; }

    void OnFrame() override;

private:
    float _weight = 1;
    std::optional<glm::vec3> _rest;
};

}  // namespace boltsquad
