#include "modes/scene_exit.h"

#include <string>

#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "screens/button_look.h"

namespace boltsquad {

namespace {

// Above the side scenes' own canvases, so that the button is drawn over them and takes its
// presses first.
constexpr int ExitCanvasOrder = 20;
const Colour BackColour(0.20f, 0.27f, 0.42f, 0.92f);

void AddBackButton(SceneObject& root, SceneExit& exit) {
    SceneObject& canvasObject = CreateObject("SceneExitCanvas", &root);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SortOrder = ExitCanvasOrder;
    canvas.ScaleMode = CanvasScaleMode::ScaleWithShorterSide;
    SceneObject& button = CreateObject(SceneExit::BackButtonName, &canvasObject);
    button.AddComponent<UiRect>().Place({0, 1}, {24, -24}, {230, 104}, {0, 1});
    button.AddComponent<Image>("Panel").SetColour(BackColour);
    button.AddComponent<Button>().OnClick().AddListener(Delegate<void()>::Bind(&exit, &SceneExit::Leave));
    button.AddComponent<ButtonLook>(BackColour);
    SceneObject& label = CreateObject(std::string(SceneExit::BackButtonName) + "Text", &button);
    label.AddComponent<UiRect>().Stretch();
    Text& text = label.AddComponent<Text>("\u2190 Back", 46);
    text.Alignment = UiAlignment::MiddleCenter;
    text.RaycastTarget = false;
}

}  // namespace

void SceneExit::OnCreate() { _foundTimeScale = Time::TimeScale(EngineOf(*this)); }

void SceneExit::OnFrame() {
    if (Input::GetKeyDown(EngineOf(*this), EscapeKey)) Leave();
}

void SceneExit::Leave() {
    if (_leaving) return;
    _leaving = true;
    // Outside a frame the load destroys this component at once: nothing of it is used after.
    if (!LoadScene(EngineOf(*this), Target)) {
        _leaving = false;
        Log::Warning("the scene \"" + EnumName(Target) + "\" cannot be loaded; staying here");
    }
}

void SceneExit::OnDestroyed() {
    Engine& engine = EngineOf(*this);
    // The engine's own end takes every scene with it; there is no next scene to hand anything to.
    if (engine.ShuttingDown()) return;
    Time::SetTimeScale(engine, _foundTimeScale);
    Input::System(engine).ReleaseAll();
}

SceneExit& AddSceneExit(SceneObject& root, SceneName target, SceneExitOptions options) {
    SceneExit& exit = CreateObject("SceneExit", &root).AddComponent<SceneExit>();
    exit.Target = target;
    if (options.BackButton) AddBackButton(root, exit);
    return exit;
}

}  // namespace boltsquad
