#include "content/game_scene.h"

#include <string>

#include "combat/enemy_bots_manager.h"
#include "content/battle_content.h"
#include "content/battlefield_content.h"
#include "content/game_snapshot.h"
#include "content/squad_content.h"
#include "content/tutorial_content.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "progress/events_name.h"
#include "screens/ui_manager.h"
#include "squad/bots_parent.h"
#include "squad/next_grid.h"

namespace boltsquad {

void RegisterGameTemplates() {
    RegisterProgressTemplates();
    RegisterFighterTemplates();
    RegisterSquadTemplates();
    RegisterBattlefieldTemplates();
    RegisterBattleTemplates();
}

namespace {

// The main screen's building layout: the get-fighters button at the bottom.
void BuildScreen(SceneObject& scene) {
    SceneObject& canvasObject = CreateObject("ScreenCanvas", &scene);
    canvasObject.AddComponent<Canvas>().SortOrder = 2;
    UIManager& ui = CreateObject("UIManager", &scene).AddComponent<UIManager>();

    SceneObject& buy = CreateObject("GetFightersButton", &canvasObject);
    buy.AddComponent<UiRect>().Place({0.5f, 0}, {0, 140}, {520, 170});
    buy.AddComponent<Image>().SetColour(Colour(0.98f, 0.62f, 0.12f, 1));
    buy.AddComponent<Button>().OnClick().AddListener(
        Delegate<void()>::Bind(&ui, &UIManager::CreateRandomBot));
    SceneObject& label = CreateObject("GetFightersText", &buy);
    label.AddComponent<UiRect>().Stretch();
    Text& text = label.AddComponent<Text>("GET FIGHTER  100", 60);
    text.Alignment = UiAlignment::MiddleCenter;
    ui.SetGetFightersButton(&buy);

    // The start button: the battle and its first stage begin, and the building layout (both
    // buttons and the grid's cells) goes away.
    SceneObject& start = CreateObject("StartButton", &canvasObject);
    start.AddComponent<UiRect>().Place({0.5f, 0}, {0, 330}, {520, 150});
    start.AddComponent<Image>().SetColour(Colour(0.30f, 0.78f, 0.32f, 1));
    Handle<SceneObject> buyButton(buy), startButton(start);
    start.AddComponent<Button>().OnClick().AddListener(
        Delegate<void()>::Keyed(&start, "start", [buyButton, startButton] {
            BroadcastEvent<BattleStartEvent>();
            if (EnemyBotsManager* waves = EnemyBotsManager::Instance()) waves->StartFirstStage();
            if (buyButton) buyButton->SetActive(false);
            if (startButton) startButton->SetActive(false);
            if (NextGrid* grid = InstanceOf<NextGrid>()) grid->Object().SetActive(false);
        }));
    SceneObject& startLabel = CreateObject("StartText", &start);
    startLabel.AddComponent<UiRect>().Stretch();
    Text& startText = startLabel.AddComponent<Text>("START", 60);
    startText.Alignment = UiAlignment::MiddleCenter;
}

}  // namespace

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
    return text;
}

}  // namespace boltsquad
