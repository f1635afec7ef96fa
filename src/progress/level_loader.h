#pragma once
// Builds the layout of the level to play when the progress record is announced: one copy of
// the level's template under the levels parent, keeping the template's placement relative to it.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class MainModel;

class LevelLoader : public ComponentOf<LevelLoader> {
public:
    // "Levels/Level_1" for a level of 1 or less, else "Levels/Level_<level>".
    static std::string LayoutPath(std::int32_t level);

    void SetLevelsParent(SceneObject* parent) { _levelsParent = parent; }
    SceneObject* LevelsParent() const { return _levelsParent.Get(); }
    // The copy made by the latest Load, or null.
    SceneObject* CurrentLayout() const { return _layout.Get(); }

    // Hears "loaded". Each call makes one more copy; a missing template is logged and skipped.
    void Load(MainModel* model);

    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<SceneObject> _levelsParent;
    Handle<SceneObject> _layout;
};

}  // namespace boltsquad
