/*
 * Fills the field by copying templates onto spots drawn without repetition from a shared list.
 * Missing spots are removed before the first draw, because drawing dereferences a spot without
 * checking it.
 */
#include "modes/collect_objects_spawner.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "modes/collect_temp_ui_manager.h"

namespace boltsquad {

glm::vec3 ObjectsSpawner::DrawSpot() {
    if (_points.empty()) {
        Log::Info("_points.Count = 0");
        return Object().Position();
    }
    // The upper bound has to be exclusive: with 5 spots the index must be 0 to 4, as it is used
    // unchecked.
    const int index = Random::Range(EngineOf(*this), 0, static_cast<int>(_points.size()));
    // Read before the erase, which removes the entry.
    const glm::vec3 spot = _points[static_cast<std::size_t>(index)]->Position();
    _points.erase(_points.begin() + index);
    return spot;
}

void ObjectsSpawner::OnFirstFrame() {
    const std::string name = "ObjectsSpawner " + Object().Name();
    const auto missing = std::erase_if(_points, [](const Handle<SceneObject>& spot) { return !spot; });
    if (missing > 0) Log::Warning(name + ": " + std::to_string(missing) + " of its spots are missing");
    TempUIManager* screen = TempUIManager::Instance(EngineOf(*this));
    if (!screen) Log::Warning(name + ": no TempUIManager counts the items it spawns");

    for (std::size_t i = 0; i < _movableObjects.size(); ++i) {
        const MovableObject* original = _movableObjects[i].Get();
        if (!original) {
            Log::Warning(name + ": template " + std::to_string(i) + " is missing");
            continue;
        }
        for (int copy = 0; copy < CopiesPerTemplate; ++copy) {
            SceneObject& item = Instantiate(original->Object(), &Object());
            item.SetPosition(DrawSpot());
            if (MovableObject* movable = item.GetComponent<MovableObject>()) {
                movable->Init();
                _spawned.emplace_back(movable);
            }
        }
        // Skipped for a missing template, so the count follows the copies: three templates with
        // one missing give 4 copies and add 4.
        if (screen) screen->AddItemsLeft(CopiesPerTemplate);
    }
}

}  // namespace boltsquad
