#include "content/game_scene.h"

#include <string>

#include "content/squad_content.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "squad/bots_parent.h"

namespace boltsquad {

void RegisterGameTemplates() {
    RegisterProgressTemplates();
    RegisterFighterTemplates();
    RegisterSquadTemplates();
}

void BuildGameScene(Engine& /*engine*/) {
    SceneObject& scene = CreateObject("Game");

    // The building view: above and behind the grid, looking down at its middle.
    SceneObject& cameraObject = CreateObject("Main Camera", &scene);
    cameraObject.SetPosition({0, 7, -4.5f});
    cameraObject.LookAt({0, 0, 1.5f});
    Camera& camera = cameraObject.AddComponent<Camera>();

    BuildProgressObjects(scene);
    BuildSquadObjects(scene, camera);
}

std::string DescribeGameState(Engine&) {
    std::string text;
    SaveLoadSystem* store = SaveLoadSystem::Instance();
    if (Score* score = Score::Instance())
        text += "money " + std::to_string(score->Money());
    else if (store)
        text += "money " + std::to_string(store->Model.MoneyCount);
    if (store) text += (text.empty() ? "" : ", ") + std::string("level ") + std::to_string(store->Model.Level);
    if (BotsParent* roster = BotsParent::Instance())
        text += (text.empty() ? "" : ", ") + std::string("squad ") + std::to_string(roster->SquadSize());
    return text;
}

}  // namespace boltsquad
