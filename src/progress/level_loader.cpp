/*
 * Instantiates a level's layout when the loaded event delivers a progress record. OnEnable and
 * OnDisable pair the subscription. Load turns the record's level into a resource path and keeps a
 * handle to the new copy.
 */
#include "progress/level_loader.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "progress/events_name.h"
#include "progress/main_model.h"

namespace boltsquad {

namespace {
// OnEnable and OnDisable both build their delegate here, so the two name the same object and
// method.
Delegate<void(MainModel*)> LoadHandler(LevelLoader* self) {
    return Delegate<void(MainModel*)>::Bind(self, &LevelLoader::Load);
}
}  // namespace

std::string LevelLoader::LayoutPath(std::int32_t level) {
    if (level <= 1) return "Levels/Level_1";
    return "Levels/Level_" + std::to_string(level);
}

void LevelLoader::OnEnable() { ListenEvent<EventsName::loaded>(EngineOf(*this), LoadHandler(this)); }

void LevelLoader::OnDisable() { StopListeningEvent<EventsName::loaded>(EngineOf(*this), LoadHandler(this)); }

void LevelLoader::Load(MainModel* model) {
    if (!model) return;
    const std::string path = LayoutPath(model->Level);
    const SceneObject* layout = Resources::Load(path);  // warns, naming the path, when missing
    if (!layout) {
        Log::Warning("no level layout for level " + std::to_string(model->Level));
        return;
    }
    _layout = &Instantiate(EngineOf(*this), *layout, _levelsParent.Get());
}

}  // namespace boltsquad
