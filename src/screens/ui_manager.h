#pragma once
// The controller of the game's main screen: the get-fighters button, the fighter counter and
// the stage counter. Starting the battle and the scene reloads after it join it with the battle.
#include <cstdint>
#include <string>

#include "combat/combat_roles.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace boltsquad {

class Text;

// It plays the stage label for the wave manager (IStageLabel).
class UIManager : public ComponentOf<UIManager>, public IStageLabel {
public:
    static constexpr std::int32_t FighterPrice = 100;

    static UIManager* Instance();

    // How many stages the counter shows as its total.
    std::int32_t MaxStages = 10;

    void OnCreate() override;

    // Buys one random fighter into the first free cell, when the squad is in place (the grid's
    // first-fighter step has run), a cell is free and money is left: the price is taken as far
    // as the money goes, so 1 to 99 coins still buy a fighter.
    void CreateRandomBot();
    void AddBotsCount();
    void RemoveBotsCount();
    // "STAGE {stage}/{stages}", with the wave manager's number of stages (MaxStages without one).
    void SetStage(int stage) override;
    void HideStage() override;
    std::int32_t BotsCount() const { return _botsCount; }

    // ---- Authoring (the scene and tests)
    void SetGetFightersButton(SceneObject* button) { _getFightersBtn = button; }
    void SetBotsCountText(Text* text) { _botsCountText = text; }
    void SetStageText(Text* text) { _stage = text; }
    SceneObject* GetFightersButton() const { return _getFightersBtn.Get(); }

private:
    void ShowBotsCount();

    Handle<SceneObject> _getFightersBtn;
    Handle<Text> _botsCountText;
    Handle<Text> _stage;
    std::int32_t _botsCount = 1;
};

// The counter's text: at least two digits, zero-padded ("01", "12", "100").
std::string FormatBotsCount(std::int32_t count);

}  // namespace boltsquad
