#pragma once
// Pausing the game. Escape (the back key) or the pause button, which shows in the battle,
// pauses with a small panel: resume, the settings, and the menu once there is a "Menu" scene to go
// to (SetMenuScene). The settings panel opened during a battle pauses it while it is open, and
// going to the background pauses a battle with the panel shown, so the player comes back to a
// paused game. While the game is paused the time scale is 0: the battle, its tweens, delayed
// actions and physics stand still; the interface's own timing (the buttons' click blocks) runs
// on real time. Escape closes the settings first, and on the panel resumes. A result window takes
// no pause: the battle is over.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class GamePause : public ComponentOf<GamePause> {
public:
    static constexpr const char* BackKey = "Escape";

    static GamePause* Instance(Engine& engine);

    // Paused for any reason: the panel, or the settings open in a battle.
    bool Paused() const { return _byPanel || _bySettings; }
    bool PanelShown() const { return _byPanel; }

    // The panel: the pause button, Escape, the background. Nothing while a result window shows.
    void Pause();
    // The panel's resume (and Escape on the panel).
    void Resume();
    // The panel's settings entry: the settings panel over the pause panel.
    void OpenSettings();
    // The panel's menu entry: leaves for the menu scene as the settings' "more modes" does (the
    // progress saved as on going to the background). Without a menu scene the entry is hidden
    // and this does nothing.
    void GoToMenu();

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnAppPause(bool paused) override;

    // ---- Authoring (the scene and tests)
    void SetPanel(SceneObject* root);
    void SetPauseButton(SceneObject* button) { _pauseButton = button; }
    // The menu entry and the scene it loads; an empty name keeps the entry hidden.
    void SetMenuScene(SceneObject* entry, std::string scene);
    SceneObject* Panel() const { return _panel.Get(); }
    SceneObject* PauseButton() const { return _pauseButton.Get(); }
    SceneObject* MenuEntry() const { return _menuEntry.Get(); }

private:
    // Whether the battle is under way (its start pressed and no result yet).
    bool InBattle() const;
    bool ResultShown() const;
    // Sets the time scale for the reasons now, keeping the scale the game had to give it back.
    void Apply();

    Handle<SceneObject> _panel;
    Handle<SceneObject> _pauseButton;
    Handle<SceneObject> _menuEntry;
    std::string _menuScene;
    bool _byPanel = false;
    bool _bySettings = false;
    bool _applied = false;
    float _resumeScale = 1;
};

}  // namespace boltsquad
