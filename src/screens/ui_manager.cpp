#include "screens/ui_manager.h"

#include <cstdio>

#include "combat/enemy_bots_manager.h"
#include "core/roles.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "progress/events_name.h"
#include "progress/save_load_system.h"
#include "progress/scene_name.h"
#include "progress/score.h"
#include "screens/button_look.h"
#include "screens/stage_banner.h"
#include "squad/bots_parent.h"
#include "squad/next_grid.h"

namespace boltsquad {

namespace {

void SetActive(const Handle<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

UIManager* UIManager::Instance(Engine& engine) { return InstanceOf<UIManager>(engine); }

void UIManager::OnCreate() {
    if (!RegisterSingleInstance(*this)) return;
    RegisterRole<IStageLabel>(*this);
    RegisterRole<ISquadCounter>(*this);
}

void UIManager::OnStart() {
    if (_battleLayout) return;
    // Like purchases, the battle waits until the squad is in place: before the save is loaded
    // the record is a stand-in, and the battle's save would write it over the player's file.
    if (NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this)); grid && !grid->SquadPlaced()) return;
    _battleLayout = true;
    BroadcastEvent<BattleStartEvent>(EngineOf(*this));
    SetActive(_getFightersBtn, false);
    SetActive(_startButton, false);
    if (_buyHint) _buyHint->Object().SetActive(false);
    SetActive(_levelLabel, false);
    SetActive(_stagesLabel, true);
    EnemyBotsManager* waves = EnemyBotsManager::Instance(EngineOf(*this));
    // The wave manager names only the stages after the first: the label starts at the first.
    SetStage(waves ? waves->CurrentStage() : 1);
    if (waves) waves->StartFirstStage();
    // A full disk must not stop the battle: the failure is logged and play goes on.
    if (SaveLoadSystem* store = SaveLoadSystem::Instance(EngineOf(*this)); store && store->Loaded())
        store->TrySave();
    for (const auto& object : _forDisableObjects) SetActive(object, false);
}

std::string_view UIManager::BuyRefusal() const {
    const NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this));
    const Score* score = Score::Instance(EngineOf(*this));
    if (!grid || !score || !grid->SquadPlaced()) return {};
    if (!grid->CheckAboutEmptyPlace()) return GridFull;
    if (score->Money() <= 0) return NotEnoughMoney;
    return {};
}

void UIManager::CreateRandomBot() {
    NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this));
    BotsParent* roster = BotsParent::Instance(EngineOf(*this));
    Score* score = Score::Instance(EngineOf(*this));
    if (!grid || !roster || !score) return;
    // Purchases wait until the squad is in place; no money is taken before.
    if (!grid->SquadPlaced()) return;
    if (std::string_view refusal = BuyRefusal(); !refusal.empty()) {
        if (_buyHint) {
            _buyHint->Value = refusal;
            _buyHint->Object().SetActive(true);
            _buyHintLeft = BuyHintSeconds;
        }
        return;
    }
    if (score->GetScoreValue(FighterPrice) <= 0) return;
    PlayerBot* bought = roster->CreateRandomBot();
    Audio::PlayEffect(EngineOf(*this), Sounds::Purchase);
    if (bought) BroadcastEvent<EventsName::fighterBought>(EngineOf(*this));
}

std::int32_t UIManager::PriceNow() const {
    const Score* score = Score::Instance(EngineOf(*this));
    const std::int32_t money = score ? score->Money() : 0;
    return money > 0 && money < FighterPrice ? money : FighterPrice;
}

std::string UIManager::BuyLabel(std::int32_t price) { return "GET FIGHTER  " + std::to_string(price); }

void UIManager::OnFrame() {
    if (_getFightersBtn) {
        const bool canBuy = BuyRefusal().empty();
        if (auto* look = _getFightersBtn->GetComponent<ButtonLook>()) look->SetGreyed(!canBuy);
        // The keyboard's first press buys while a purchase can happen, and starts once none can.
        if (auto* button = _getFightersBtn->GetComponent<Button>())
            button->FocusPriority = canBuy ? GetFightersFocus : GetFightersFocusRefused;
    }
    // The price the button shows is the one a press takes: the last coins buy a fighter.
    // Written only when the price changes, so a steady frame makes no text.
    if (_buyLabel) {
        const std::int32_t price = PriceNow();
        if (price != _shownPrice) {
            _buyLabel->Value = BuyLabel(price);
            _shownPrice = price;
        }
    }
    if (_buyHintLeft > 0) {
        _buyHintLeft -= Time::DeltaTime(EngineOf(*this));
        if (_buyHintLeft <= 0 && _buyHint) _buyHint->Object().SetActive(false);
    }
}

void UIManager::SetBuyHintText(Text* text) {
    _buyHint = text;
    if (text) text->Object().SetActive(false);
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

void UIManager::OnSquadSizeChanged(int size) {
    _botsCount = size;
    ShowBotsCount();
}

void UIManager::SetBotsCountText(Text* text) {
    _botsCountText = text;
    ShowBotsCount();
}

void UIManager::ShowBotsCount() {
    if (_botsCountText) _botsCountText->Value = FormatBotsCount(_botsCount);
}

void UIManager::SetStage(int stage) {
    const EnemyBotsManager* waves = EnemyBotsManager::Instance(EngineOf(*this));
    const int stages = waves ? waves->MaxStages() : MaxStages;
    if (_stage) _stage->Value = "STAGE " + std::to_string(stage) + "/" + std::to_string(stages);
    if (_banner) _banner->Show(StageBannerText(stage));
}

void UIManager::HideStage() {
    if (_stage) _stage->Object().SetActive(false);
    if (_banner) _banner->Show(StageBanner::BossText);
}

bool UIManager::RequestSceneLoad() {
    if (_sceneLoadRequested) {
        Log::Info("UIManager: the game scene is loading already");
        return false;
    }
    _sceneLoadRequested = true;
    return true;
}

void UIManager::ClickOnNextLevel() {
    if (!RequestSceneLoad()) return;
    LoadScene(EngineOf(*this), SceneName::Game, /*nextFrame=*/true);
}

void UIManager::ClickOnRestart() {
    if (!RequestSceneLoad()) return;
    if (SaveLoadSystem* store = SaveLoadSystem::Instance(EngineOf(*this))) store->TrySave();
    // Outside a frame the load destroys this component at once: nothing may follow it.
    LoadScene(EngineOf(*this), SceneName::Game);
}

void UIManager::ClickOnMoreModes() {
    if (!RequestSceneLoad()) return;
    Engine& engine = EngineOf(*this);
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    LoadScene(engine, SceneName::Menu);
}

}  // namespace boltsquad
