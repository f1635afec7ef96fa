#include "screens/win_window.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include <glm/common.hpp>

#include "core/component_extensions.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_text.h"
#include "progress/events_name.h"
#include "progress/main_model.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "screens/ui_manager.h"

namespace boltsquad {

namespace {

Delegate<void(MainModel*)> LoadHandler(WinWindow* self) {
    return Delegate<void(MainModel*)>::Bind(self, &WinWindow::Load);
}

}  // namespace

std::int32_t PlayedLevel(std::int32_t storedLevel) { return storedLevel <= 0 ? 1 : storedLevel; }

WinWindow* WinWindow::Instance(Engine& engine) { return InstanceOf<WinWindow>(engine); }

void WinWindow::OnCreate() {
    // Each kind of window registers under its own type, so the win and the defeat window are
    // found apart; a second window of one kind removes itself.
    if (!EngineOf(*this).RegisterInstance(typeid(*this), *this)) Destroy(Object());
}

void WinWindow::OnEnable() {
    ListenEvent<EventsName::win>(EngineOf(*this), Delegate<void()>::Bind(this, &WinWindow::OnWin));
    ListenEvent<EventsName::loaded>(EngineOf(*this), LoadHandler(this));
}

void WinWindow::OnDisable() {
    StopListeningEvent<EventsName::win>(EngineOf(*this), Delegate<void()>::Bind(this, &WinWindow::OnWin));
    StopListeningEvent<EventsName::loaded>(EngineOf(*this), LoadHandler(this));
}

void WinWindow::OnFirstFrame() { LoadConfig(); }

void WinWindow::LoadConfig() {
    if (_configLoaded) return;
    _configLoaded = true;
    _config = LevelConfig::Load();
}

void WinWindow::Load(MainModel* model) {
    if (!model) return;
    // "loaded" may come before this window's first frame (a window made late): the balance is
    // read here then.
    LoadConfig();
    const std::int32_t level = PlayedLevel(model->Level);
    std::optional<LevelData> row = _config ? _config->GetLevelData(level) : std::nullopt;
    if (row) {
        _rewardValue = row->Reward();
    } else {
        _rewardValue = 0;
        Log::Warning("the level balance has no row for level " + std::to_string(level) +
                     ": the battle's result pays 0");
    }
    const std::string text = "LEVEL " + std::to_string(level);
    if (_level) _level->Value = text;
    if (_windowLevel) _windowLevel->Value = text;
    if (_reward) _reward->Value = "+" + std::to_string(_rewardValue);
    _lastLevel = level >= MaxGameLevel;
    ShowWords();
}

void WinWindow::ShowWords() {
    // Winning the last level wins the game and the next press starts a fresh one: the window
    // says both, rather than leaving the player to find a first level and an empty grid.
    if (!_lastLevel) return;
    if (_title) _title->Value = GameWonTitle;
    if (_note) {
        _note->Value = GameWonNote;
        _note->Object().SetActive(true);
    }
    if (_buttonLabel) _buttonLabel->Value = NewGameLabel;
}

void WinWindow::OnFrame() {
    if (!_panel || _panelHeight <= 0 || !Shown()) return;
    // The screen canvas scales by the shorter side (1080 units), so a landscape screen shows
    // 1080 units of height: a panel made for a portrait screen would fill it.
    const glm::vec2 screen = glm::max(Screen::Size(EngineOf(*this)), glm::vec2(1));
    const float visible = 1080 * screen.y / std::min(screen.x, screen.y);
    const float scale = std::min(1.0f, FitShare * visible / _panelHeight);
    if (_panel->LocalScale().x != scale) _panel->SetLocalScale({scale, scale, 1});
}

void WinWindow::ShowWindow() {
    if (_root) _root->SetActive(true);
}

void WinWindow::HideWindow() {
    if (_root) _root->SetActive(false);
}

bool WinWindow::Shown() const { return _root && _root->ActiveSelf(); }

void WinWindow::ClickOnCompleteLevel() {
    if (UIManager* ui = UIManager::Instance(EngineOf(*this))) ui->ClickOnNextLevel();
}

void WinWindow::Open() {
    ShowWindow();
    if (_stages) _stages->SetActive(false);
    if (_level) _level->Object().SetActive(true);
}

void WinWindow::PayReward() {
    if (Score* score = Score::Instance(EngineOf(*this))) score->AddScoreValue(_rewardValue);
}

void WinWindow::OpenAndPay() {
    Open();
    PayReward();
}

void WinWindow::OnWin() {
    _winPending = true;
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this,
        [this] {
            Open();
            ApplyWin();
        },
        ShowDelay, "WinWindow"));
}

void WinWindow::ApplyWin() {
    if (!_winPending) return;
    _winPending = false;
    SaveLoadSystem* store = SaveLoadSystem::Instance(EngineOf(*this));
    bool needSaveGame = true;
    if (store) {
        const std::int32_t level = PlayedLevel(store->Model.Level);
        if (level < MaxGameLevel) {
            store->Model.Level = level + 1;
            Log::Info("level " + std::to_string(store->Model.Level));
        } else {
            needSaveGame = false;
        }
    }
    PayReward();  // saves, with the raised level
    if (!store) return;
    if (needSaveGame) {
        store->TrySave();
        return;
    }
    // The last level is won: the next load starts a fresh game.
    try {
        store->ClearData();
    } catch (const std::exception& e) {
        Log::Warning(std::string("the finished game was not reset: ") + e.what());
    }
}

void WinWindow::OnAppPause(bool paused) {
    if (paused) ApplyWin();
}

void WinWindow::OnAppQuit() { ApplyWin(); }

}  // namespace boltsquad
