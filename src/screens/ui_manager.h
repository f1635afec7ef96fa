#pragma once
// The controller of the game's main screen. Before the battle it offers the get-fighters button
// and the start button; the start button switches the screen from the building layout to the
// battle layout (once per scene), starts the battle and saves. During the battle it shows the
// stage counter; after it the result windows reload the game scene through it, for the next
// level or for a retry. It also keeps the fighter counter.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combat/combat_roles.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "screens/stage_banner.h"
#include "squad/squad_roles.h"

namespace boltsquad {

class Text;

// It plays the stage label for the wave manager (IStageLabel) and the squad's counter for the
// roster (ISquadCounter).
class UIManager : public ComponentOf<UIManager>, public IStageLabel, public ISquadCounter {
public:
    static constexpr std::int32_t FighterPrice = 100;

    static UIManager* Instance(Engine& engine);

    // How many stages the counter shows as its total when the scene has no wave manager.
    std::int32_t MaxStages = 10;

    void OnCreate() override;
    // Greys the get-fighters button out while it cannot buy (and puts the focus's first press on
    // start then), and hides the refusal's hint once its time is up.
    void OnFrame() override;

    // The get-fighters button's priority for the keyboard's focus (ui_focus.h): above the start
    // button's (2) while it can buy, below it while it cannot.
    static constexpr int GetFightersFocus = 3;
    static constexpr int GetFightersFocusRefused = 1;
    // How long a refused purchase's reason stays on screen.
    static constexpr float BuyHintSeconds = 1.5f;
    static constexpr const char* NotEnoughMoney = "Not enough money";
    static constexpr const char* GridFull = "The grid is full";
    // Why a purchase cannot happen now ("Not enough money", "The grid is full"); empty when it
    // can, or when the squad is not in place yet (nothing to tell the player then). A view of
    // one of the texts above, so that the button's every-frame look copies nothing.
    std::string_view BuyRefusal() const;

    // Starts the battle, in this order: "stage2" (which the tutorial hears for its step 5); the
    // buttons and the level label go and the stage label comes, showing the first stage; the first
    // stage; a save; the building layout's other objects switched off. The layout switches once: a second
    // call does nothing. Before the squad is in place (the save loaded and the grid's first-fighter step run)
    // it does nothing either; the save is skipped while the store has not loaded the record.
    void OnStart();
    // Buys one random fighter into the first free cell, when the squad is in place (the grid's
    // first-fighter step has run), a cell is free and money is left: the price is taken as far
    // as the money goes, so 1 to 99 coins still buy a fighter. A purchase is announced as
    // "fighterBought"; a refused one shows its reason above the button for a moment.
    void CreateRandomBot();
    void AddBotsCount();
    void RemoveBotsCount();
    // "STAGE {stage}/{stages}", with the wave manager's number of stages (MaxStages without one),
    // and the banner "STAGE {stage}".
    void SetStage(int stage) override;
    // The label goes; the banner says "BOSS".
    void HideStage() override;
    // What a press on the get-fighters button takes now: the price, or the coins left when they
    // are fewer (whatever is left buys a fighter); the price when there are none.
    std::int32_t PriceNow() const;
    // The get-fighters button's label for a price: "GET FIGHTER  100".
    static std::string BuyLabel(std::int32_t price);
    // The roster's size after each change: the counter shows it.
    void OnSquadSizeChanged(int size) override;
    std::int32_t BotsCount() const { return _botsCount; }

    // The game scene again, for the next level: the load starts now and happens at the end of
    // the next frame; nothing is saved (the win window has saved). Only the first of the two
    // reloads asked for in a scene happens; later presses do nothing.
    void ClickOnNextLevel();
    // Saves, then reloads the game scene (at once, or at the end of the frame when called in one).
    void ClickOnRestart();
    // Leaves the game for the menu of modes (SceneName::Menu) as going to the background does: the
    // game is told it is paused and resumed (the progress store saves what is new, a win being
    // shown is applied), then the menu loads, at the end of the frame when called in one. Coming
    // back loads the game from that save. It counts as one of the scene's loads: after another
    // it does nothing.
    void ClickOnMoreModes();

    // Whether the battle layout is showing (the start button was pressed).
    bool BattleLayout() const { return _battleLayout; }
    // Whether one of the reloads has been asked for.
    bool SceneLoadRequested() const { return _sceneLoadRequested; }

    // ---- Authoring (the scene and tests)
    void SetGetFightersButton(SceneObject* button) { _getFightersBtn = button; }
    void SetStartButton(SceneObject* button) { _startButton = button; }
    void SetBotsCountText(Text* text);
    void SetBuyHintText(Text* text);
    Text* BuyHintText() const { return _buyHint.Get(); }
    void SetBuyLabel(Text* text) {
        _buyLabel = text;
        _shownPrice = -1;
    }
    Text* BuyLabelText() const { return _buyLabel.Get(); }
    void SetBanner(StageBanner* banner) { _banner = banner; }
    StageBanner* Banner() const { return _banner.Get(); }
    void SetStageText(Text* text) { _stage = text; }
    void SetLevelLabel(SceneObject* label) { _levelLabel = label; }
    void SetStagesLabel(SceneObject* label) { _stagesLabel = label; }
    void AddForDisableObject(SceneObject* object) { _forDisableObjects.emplace_back(object); }
    SceneObject* GetFightersButton() const { return _getFightersBtn.Get(); }
    SceneObject* StartButton() const { return _startButton.Get(); }
    Text* StageText() const { return _stage.Get(); }
    Text* BotsCountText() const { return _botsCountText.Get(); }
    SceneObject* LevelLabel() const { return _levelLabel.Get(); }
    SceneObject* StagesLabel() const { return _stagesLabel.Get(); }

private:
    void ShowBotsCount();
    // False, asking for nothing, once a reload has been asked for.
    bool RequestSceneLoad();

    Handle<SceneObject> _getFightersBtn;
    Handle<SceneObject> _startButton;
    Handle<Text> _botsCountText;
    std::vector<Handle<SceneObject>> _forDisableObjects;
    Handle<Text> _stage;
    Handle<SceneObject> _levelLabel;
    Handle<SceneObject> _stagesLabel;
    Handle<Text> _buyHint;
    Handle<Text> _buyLabel;
    // The price the label shows; -1 before it shows one.
    std::int32_t _shownPrice = -1;
    Handle<StageBanner> _banner;
    float _buyHintLeft = 0;
    std::int32_t _botsCount = 1;
    bool _battleLayout = false;
    bool _sceneLoadRequested = false;
};

// The counter's text: at least two digits, zero-padded ("01", "12", "100").
std::string FormatBotsCount(std::int32_t count);

}  // namespace boltsquad
