#include "screens/ui_manager.h"

#include <cstdio>

#include "combat/enemy_bots_manager.h"
#include "core/roles.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_text.h"
#include "progress/score.h"
#include "squad/bots_parent.h"
#include "squad/next_grid.h"
#include "squad/squad_roles.h"

namespace boltsquad {

UIManager* UIManager::Instance() { return InstanceOf<UIManager>(); }

void UIManager::OnCreate() {
    if (RegisterSingleInstance(*this)) RegisterRole<IStageLabel>(*this);
}

void UIManager::CreateRandomBot() {
    NextGrid* grid = InstanceOf<NextGrid>();
    BotsParent* roster = BotsParent::Instance();
    Score* score = Score::Instance();
    if (!grid || !roster || !score) return;
    // Purchases wait until the squad is in place; no money is taken before.
    if (!grid->SquadPlaced() || !grid->CheckAboutEmptyPlace()) return;
    if (score->GetScoreValue(FighterPrice) <= 0) return;
    roster->CreateRandomBot();
    if (auto* tutorial = FindRole<ISquadTutorial>()) tutorial->OnFirstBotCreated();
}

std::string FormatBotsCount(std::int32_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", count);
    return text;
}

void UIManager::AddBotsCount() {
    ++_botsCount;
    ShowBotsCount();
}

void UIManager::RemoveBotsCount() {
    --_botsCount;
    ShowBotsCount();
}

void UIManager::ShowBotsCount() {
    if (_botsCountText) _botsCountText->Value = FormatBotsCount(_botsCount);
}

void UIManager::SetStage(int stage) {
    const EnemyBotsManager* waves = EnemyBotsManager::Instance();
    const int stages = waves ? waves->MaxStages() : MaxStages;
    if (_stage) _stage->Value = "STAGE " + std::to_string(stage) + "/" + std::to_string(stages);
}

void UIManager::HideStage() {
    if (_stage) _stage->Object().SetActive(false);
}

}  // namespace boltsquad
