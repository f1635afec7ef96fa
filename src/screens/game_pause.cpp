#include "screens/game_pause.h"

#include "combat/battle_outcome.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "screens/lose_window.h"
#include "screens/settings_panel.h"
#include "screens/ui_manager.h"
#include "screens/win_window.h"

namespace boltsquad {

GamePause* GamePause::Instance(Engine& engine) { return InstanceOf<GamePause>(engine); }

void GamePause::OnCreate() { RegisterSingleInstance(*this); }

void GamePause::SetPanel(SceneObject* root) {
    _panel = root;
    if (root) root->SetActive(_byPanel);
}

void GamePause::SetMenuScene(SceneObject* entry, std::string scene) {
    _menuEntry = entry;
    _menuScene = std::move(scene);
    if (entry) entry->SetActive(!_menuScene.empty());
}

bool GamePause::InBattle() const {
    const UIManager* ui = UIManager::Instance(EngineOf(*this));
    return ui && ui->BattleLayout() && !BattleOutcome::Decided(EngineOf(*this));
}

bool GamePause::ResultShown() const {
    Engine& engine = EngineOf(*this);
    const WinWindow* windows[] = {InstanceOf<WinWindow>(engine), InstanceOf<LoseWindow>(engine)};
    for (const WinWindow* window : windows)
        if (window && window->Shown()) return true;
    return false;
}

void GamePause::Pause() {
    if (_byPanel || ResultShown()) return;
    _byPanel = true;
    if (_panel) _panel->SetActive(true);
    Apply();
}

void GamePause::Resume() {
    if (!_byPanel) return;
    _byPanel = false;
    if (_panel) _panel->SetActive(false);
    if (SettingsPanel* settings = SettingsPanel::Instance(EngineOf(*this))) settings->Close();
    Apply();
}

void GamePause::OpenSettings() {
    if (SettingsPanel* settings = SettingsPanel::Instance(EngineOf(*this))) settings->Open();
}

void GamePause::GoToMenu() {
    if (_menuScene.empty()) return;
    // Left as the settings' way to the other modes leaves: saved as on going to the background.
    if (UIManager* ui = UIManager::Instance(EngineOf(*this))) ui->ClickOnMoreModes();
}

void GamePause::Apply() {
    Engine& engine = EngineOf(*this);
    if (Paused() && !_applied) {
        _resumeScale = Time::TimeScale(engine);
        Time::SetTimeScale(engine, 0);
        _applied = true;
    } else if (!Paused() && _applied) {
        Time::SetTimeScale(engine, _resumeScale);
        _applied = false;
    }
}

void GamePause::OnFrame() {
    Engine& engine = EngineOf(*this);
    SettingsPanel* settings = SettingsPanel::Instance(engine);
    const bool settingsOpen = settings && settings->IsOpen();
    if (Input::GetKeyDown(engine, BackKey)) {
        if (settingsOpen) settings->Close();
        else if (_byPanel) Resume();
        else Pause();
    }
    // The settings pause a battle while they are open.
    _bySettings = settings && settings->IsOpen() && InBattle();
    // A result that comes while paused (a late hit, a win in the same frame) ends the pause.
    if (_byPanel && ResultShown()) Resume();
    Apply();
    if (_pauseButton) {
        const bool shown = InBattle() && !Paused();
        if (_pauseButton->ActiveSelf() != shown) _pauseButton->SetActive(shown);
    }
}

void GamePause::OnDisable() {
    // A scene load while paused gives the game its time back.
    _byPanel = _bySettings = false;
    Apply();
}

void GamePause::OnAppPause(bool paused) {
    // Back from the background, the battle waits on the panel.
    if (paused && InBattle()) Pause();
}

}  // namespace boltsquad
