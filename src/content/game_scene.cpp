#include "content/game_scene.h"

#include <string>

#include "content/battle_content.h"
#include "content/battlefield_content.h"
#include "content/game_snapshot.h"
#include "content/screen_content.h"
#include "content/squad_content.h"
#include "content/tutorial_content.h"
#include "core/layers.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "screens/view_framing.h"

namespace boltsquad {

void RegisterGameTemplates() {
    RegisterProgressTemplates();
    RegisterFighterTemplates();
    RegisterSquadTemplates();
    RegisterBattlefieldTemplates();
    RegisterBattleTemplates();
}

namespace {

// How far the building buttons' middles stand from the right edge on a landscape screen.
constexpr float LandscapeButtonInset = 320;

// The camera frames the grid with its fighters (and the battle view the battle) for the screen's
// shape, clear of the top bar, the gear and the buttons.
void FrameTheViews(SceneObject& scene, Camera& camera) {
    ViewFraming& framing = camera.Object().AddComponent<ViewFraming>();
    framing.SetCamera(&camera);
    const glm::vec3 first{GridOriginX, 0, GridOriginZ};
    const glm::vec3 last = first + glm::vec3(GridCounts - 1);
    framing.SetBox({first - glm::vec3(0.5f, 0, 0.5f), last + glm::vec3(0.5f, FramedFighterHeight, 0.5f)});
    for (const char* name : {"TopBar", "SettingsButton", "StartButton", "GetFightersButton"})
        if (SceneObject* cover = scene.FindDeep(name))
            if (UiRect* rect = cover->GetComponent<UiRect>()) framing.AddCover(rect);
    // On a landscape screen the building buttons stand in the bottom right corner, beside the
    // grid rather than under it (each keeps its height above the bottom).
    for (const char* name : {"StartButton", "GetFightersButton"})
        if (SceneObject* button = scene.FindDeep(name))
            if (UiRect* rect = button->GetComponent<UiRect>())
                framing.AddLandscapePlace(rect, {1, 0}, {-LandscapeButtonInset, rect->AnchoredPosition().y});
    framing.SetBattleView(scene.Find("BattleView"), [](float aspect) {
        const CameraPlacement view = BattleView(aspect);
        return std::make_pair(view.Position, view.LookAt);
    });
    framing.Frame();
}

}  // namespace

void BuildGameScene(Engine& engine) {
    SceneObject& scene = CreateObject(engine, "Game");
    // A side's bullets never hit each other (the damage rule spares a shot's own team), so their
    // volumes do not meet: a shower of shots is no longer a contact for every pair in it.
    Physics::SetLayerCollision(engine, SquadBulletLayer, SquadBulletLayer, false);
    Physics::SetLayerCollision(engine, EnemyBulletLayer, EnemyBulletLayer, false);

    // The building view: above and behind the grid, looking down on it steeply enough that a
    // fighter hides little of the cell behind it; the framing below places it for the screen.
    SceneObject& cameraObject = CreateObject("Main Camera", &scene);
    cameraObject.SetPosition({0, 8, -3});
    cameraObject.LookAt({0, 8 - BuildingViewSlope, -3 + 1});
    Camera& camera = cameraObject.AddComponent<Camera>();

    BuildProgressObjects(scene);
    BuildBattleObjects(scene);
    BuildSquadObjects(scene, camera);
    BuildBattlefield(scene, cameraObject);
    BuildScreen(scene);
    FrameTheViews(scene, camera);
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
