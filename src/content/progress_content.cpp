#include "content/game_scene.h"

#include "content/levels.h"
#include "content/screen_canvas.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "progress/brisko_analytic.h"
#include "progress/game_data.h"
#include "progress/game_manager.h"
#include "progress/level_loader.h"
#include "progress/save_load_system.h"
#include "progress/score.h"

namespace boltsquad {

void RegisterProgressTemplates() { RegisterLevelTemplates(); }

void BuildProgressObjects(SceneObject& scene) {
    SceneObject& progress = CreateObject("Progress", &scene);
    progress.AddComponent<SaveLoadSystem>();
    progress.AddComponent<GameManager>();
    progress.AddComponent<BriskoAnalytic>();

    // Survives scene loads, so it stands at the root; a reload's second copy removes itself.
    CreateObject(EngineOf(scene), "GameData").AddComponent<GameData>();

    SceneObject& levels = CreateObject("Levels", &scene);
    progress.AddComponent<LevelLoader>().SetLevelsParent(&levels);

    // The money label, top right of the screen (the main screen puts a coin right of it).
    SceneObject& canvas = CreateObject("MoneyCanvas", &scene);
    AddScreenCanvas(canvas, 1);
    SceneObject& label = CreateObject("MoneyText", &canvas);
    label.AddComponent<UiRect>().Place({1, 1}, {-124, -40}, {320, 80}, {1, 1});
    Text& text = label.AddComponent<Text>("0", 56);
    text.Alignment = UiAlignment::MiddleRight;
    SceneObject& money = CreateObject("Score", &scene);
    money.AddComponent<Score>().SetScoreText(&text);
}

}  // namespace boltsquad
