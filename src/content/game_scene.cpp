#include "content/game_scene.h"

#include <string>

#include "content/battle_content.h"
#include "content/battlefield_content.h"
#include "content/game_snapshot.h"
#include "content/screen_content.h"
#include "content/squad_content.h"
#include "content/tutorial_content.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace boltsquad {

void RegisterGameTemplates() {
    RegisterProgressTemplates();
    RegisterFighterTemplates();
    RegisterSquadTemplates();
    RegisterBattlefieldTemplates();
    RegisterBattleTemplates();
}

void BuildGameScene(Engine& /*engine*/) {
    SceneObject& scene = CreateObject("Game");

    // The building view: above and behind the grid, looking down at its middle.
    SceneObject& cameraObject = CreateObject("Main Camera", &scene);
    cameraObject.SetPosition({0, 7, -4.5f});
    cameraObject.LookAt({0, 0.8f, 1.5f});
    Camera& camera = cameraObject.AddComponent<Camera>();

    BuildProgressObjects(scene);
    BuildBattleObjects(scene);
    BuildSquadObjects(scene, camera);
    BuildBattlefield(scene, cameraObject);
    BuildScreen(scene);
    BuildTutorial(scene, camera);
}

std::string DescribeGameState(Engine& engine) {
    const GameSnapshot s = TakeSnapshot(engine);
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (s.Money) add("money " + std::to_string(*s.Money));
    if (s.Level) add("level " + std::to_string(*s.Level));
    if (s.SquadSize) add("squad " + std::to_string(*s.SquadSize));
    // The battle once it has begun: "battle won, stage 4/4, enemies 0, coins 0".
    if (s.Battle && s.Battle->Phase != BattlePhase::Building)
        add("battle " + std::string(BattlePhaseName(s.Battle->Phase)) + ", stage " +
            std::to_string(s.Battle->Stage) + "/" + std::to_string(s.Battle->MaxStages) + ", enemies " +
            std::to_string(s.Battle->Enemies) + ", coins " + std::to_string(s.Battle->Coins));
    if (s.Screen && s.Screen->Window) add("window " + *s.Screen->Window);
    return text;
}

}  // namespace boltsquad
