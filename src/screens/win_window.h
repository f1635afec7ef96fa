#pragma once
// The window that ends a won battle. On "loaded" it prepares the level it shows and the reward
// of that level from the level balance; a second after "win" it opens, advances the saved level
// (after level 3 the game starts over), pays the reward and saves. Its button reloads the game
// scene for the next level. The defeat window (LoseWindow) derives from it.
//
// A win's result is applied whole, in one step: the level raised (or, after the last level, the
// fresh game written), the reward paid and saved. It waits for the window, so that every save
// point in that second writes the record as it was before the win; a game left (paused or quit)
// in that second applies it at once, so the file holds the whole result when it is played again.
//
// One battle has one result, and the battle's outcome (BattleOutcome) announces it once: the
// windows open on "win" and "lose" as they are heard, so the two never both open and a window
// opens and pays once. A level the balance has no row for shows its number and pays 0, with a
// warning naming the level.
#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"
#include "progress/level_config.h"

namespace boltsquad {

class MainModel;

class WinWindow : public ComponentOf<WinWindow> {
public:
    // Seconds from "win" to the window.
    static constexpr float ShowDelay = 1.0f;

    // The scene's window of exactly this kind, or null.
    static WinWindow* Instance(Engine& engine);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    // Loads the level balance.
    void OnFirstFrame() override;
    // While shown, the panel fits the screen's height (FitShare of it at most).
    void OnFrame() override;
    // Leaving the game with a win still to apply applies it now.
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

    // Hears "loaded": "LEVEL {n}" and "+{reward}" for the record's level (a level of 0 or below
    // plays, and shows, level 1).
    virtual void Load(MainModel* model);
    virtual void ShowWindow();
    virtual void HideWindow();
    // The button: the game scene again, through the main screen.
    virtual void ClickOnCompleteLevel();

    // Whether the window is showing.
    bool Shown() const;
    std::int32_t RewardValue() const { return _rewardValue; }
    // Which result it shows: "win" or "lose".
    virtual const char* ResultName() const { return "win"; }
    // The level played is the last: a win there wins the game, and the window says so (its title,
    // a note that the next press starts a new game, and its button's label).
    bool LastLevel() const { return _lastLevel; }
    static constexpr const char* GameWonTitle = "GAME WON!";
    static constexpr const char* GameWonNote = "All three levels beaten. The next press starts a new game.";
    static constexpr const char* NewGameLabel = "NEW GAME";

    // ---- Authoring (the scene and tests)
    void SetRoot(SceneObject* root) { _root = root; }
    // The window's panel and its height in canvas units, which a short screen scales down.
    void SetPanel(SceneObject* panel, float height) {
        _panel = panel;
        _panelHeight = height;
    }
    SceneObject* Panel() const { return _panel.Get(); }
    static constexpr float FitShare = 0.8f;
    // The level label (the main screen's, at the top), which the window fills on "loaded" and
    // switches on when it opens; the window's own copy of it, inside the window.
    void SetLevelText(Text* text) { _level = text; }
    void SetWindowLevelText(Text* text) { _windowLevel = text; }
    void SetRewardText(Text* text) { _reward = text; }
    void SetStages(SceneObject* stages) { _stages = stages; }
    // The window's title, its note (hidden unless there is something to say) and its button's
    // label, which the last level's win fills.
    void SetWords(Text* title, Text* note, Text* buttonLabel) {
        _title = title;
        _note = note;
        _buttonLabel = buttonLabel;
    }
    Text* TitleText() const { return _title.Get(); }
    Text* NoteText() const { return _note.Get(); }
    Text* ButtonLabel() const { return _buttonLabel.Get(); }
    // A balance in place of the asset's (none: no balance at all).
    void SetConfig(std::optional<LevelConfig> config) {
        _config = std::move(config);
        _configLoaded = true;
    }
    Text* LevelText() const { return _level.Get(); }
    Text* WindowLevelText() const { return _windowLevel.Get(); }
    Text* RewardText() const { return _reward.Get(); }

protected:
    // The window opens: shown, the stage label gone, the level label on.
    void Open();
    // The reward paid, which saves.
    void PayReward();
    void OpenAndPay();

    Handle<SceneObject> _root;
    Handle<SceneObject> _panel;
    float _panelHeight = 0;
    Handle<Text> _level;
    Handle<Text> _windowLevel;
    Handle<Text> _reward;
    Handle<SceneObject> _stages;
    Handle<Text> _title;
    Handle<Text> _note;
    Handle<Text> _buttonLabel;
    bool _lastLevel = false;
    std::int32_t _rewardValue = 0;
    std::optional<LevelConfig> _config;

    // The words of the last level's win, when it is the last level (the defeat window keeps its own).
    virtual void ShowWords();

private:
    void OnWin();
    // The win's whole result, once: the level or the reset, the reward, the save.
    void ApplyWin();
    void LoadConfig();

    bool _configLoaded = false;
    bool _winPending = false;  // "win" heard, its result not yet applied
};

// The level that a stored level plays: 1 for 0 and below.
std::int32_t PlayedLevel(std::int32_t storedLevel);

}  // namespace boltsquad
