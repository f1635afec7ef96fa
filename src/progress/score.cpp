#include "progress/score.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "progress/events_name.h"
#include "progress/save_load_system.h"

namespace boltsquad {

namespace {
// Sums saturate at the ends of the 32-bit range rather than wrap: a wrapped sum would turn a
// large balance negative.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) { return Saturate(std::int64_t{a} + b); }
std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) { return Saturate(std::int64_t{a} - b); }
}  // namespace

Score* Score::Instance(Engine& engine) { return InstanceOf<Score>(engine); }

void Score::OnCreate() { _registered = RegisterSingleInstance(*this); }

void Score::OnEnable() {
    if (!_registered) return;
    ListenEvent<EventsName::loaded>(EngineOf(*this), Delegate<void(MainModel*)>::Bind(this, &Score::Load));
    _scoreValue += NextVar<std::int32_t>::AfterHandler::Bind(this, &Score::OnScoreChanged);
}

void Score::OnDisable() {
    StopListeningEvent<EventsName::loaded>(EngineOf(*this),
                                           Delegate<void(MainModel*)>::Bind(this, &Score::Load));
    _scoreValue -= NextVar<std::int32_t>::AfterHandler::Bind(this, &Score::OnScoreChanged);
}

void Score::OnFirstFrame() {
    if (!_registered) return;
    _levelConfig = LevelConfig::Load();
    if (_levelConfig) _scoreValue = _levelConfig->MoneyCount();
    ShowScore();
}

void Score::OnScoreChanged(std::int32_t money) {
    // Writes into whatever record the store holds now: before the load that is the new record
    // the load replaces.
    if (auto* store = SaveLoadSystem::Instance(EngineOf(*this))) {
        store->Model.MoneyCountChanged = true;
        store->Model.MoneyCount = money;
    }
}

void Score::ShowScore() {
    if (Text* label = _scoreText.Get()) label->Value = std::to_string(_scoreValue.Value());
}

void Score::WriteRecordAndSave() {
    auto* store = SaveLoadSystem::Instance(EngineOf(*this));
    if (!store) return;
    store->Model.MoneyCount = _scoreValue.Value();
    // A payment happens in the middle of play (a coin, a result window); a failed write is
    // logged and retried by the next save instead of stopping the game. The coins of a shower
    // land over a few frames: the record is written once at the end of each.
    store->SaveByFrameEnd();
}

void Score::AddScoreValue(std::int32_t amount) {
    _scoreValue = SaturatingAdd(_scoreValue.Value(), amount);
    ShowScore();
    WriteRecordAndSave();
}

void Score::SetScoreValue(std::int32_t amount) {
    _scoreValue = amount;
    ShowScore();
    WriteRecordAndSave();
}

void Score::ClearScore() { SetScoreValue(0); }

std::int32_t Score::GetScoreValue(std::int32_t amount) {
    const std::int32_t money = _scoreValue.Value();
    std::int32_t taken = amount;
    if (money < amount) {
        taken = money;
        _scoreValue = 0;
    } else {
        _scoreValue = SaturatingSub(money, amount);
    }
    ShowScore();
    return taken;
}

bool Score::Buy(std::int32_t price) {
    const std::int32_t money = _scoreValue.Value();
    if (money < price) return false;
    _scoreValue = SaturatingSub(money, price);
    ShowScore();
    return true;
}

void Score::Sell(std::int32_t amount) {
    _scoreValue = SaturatingAdd(_scoreValue.Value(), amount);
    ShowScore();
}

void Score::Load(MainModel* model) {
    // Bringing the saved money back is no payment, so nothing is saved: the file holds that money
    // already, and a save would clear a fresh game's first start before the tutorial hears of it.
    if (!model || !model->MoneyCountChanged) return;
    _scoreValue = model->MoneyCount;
    ShowScore();
}

}  // namespace boltsquad
