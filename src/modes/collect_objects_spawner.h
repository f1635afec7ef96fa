#pragma once
// Scatters goods over a field on its first frame: two copies of each template, in order, as the
// spawner's children, each at a spot drawn at random from the free ones (and used up), then 2
// more items left on the mode's screen (TempUIManager) per template. With no spot left a copy
// stands at the spawner's own position, logging "_points.Count = 0".
//
// Scene data that is missing is skipped with a log line: a template that is none (no copies, no
// count), a spot that is none (never drawn); without a screen the copies are made all the same.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "modes/collect_movable.h"

namespace boltsquad {

class ObjectsSpawner : public ComponentOf<ObjectsSpawner> {
public:
    static constexpr int CopiesPerTemplate = 2;

    std::vector<Handle<MovableObject>> _movableObjects;  // templates
    std::vector<Handle<SceneObject>> _points;            // the free spots

    void OnFirstFrame() override;

    // The copies made, in order (those destroyed since read as none).
    const std::vector<Handle<MovableObject>>& Spawned() const { return _spawned; }
    int SpawnedCount() const { return static_cast<int>(_spawned.size()); }

private:
    glm::vec3 DrawSpot();

    std::vector<Handle<MovableObject>> _spawned;
};

}  // namespace boltsquad
