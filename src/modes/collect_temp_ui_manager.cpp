/*
 * Turns two events from the engine's bus into score, counter and screens. One addScore reaches two
 * handlers: one raises the score, the other lowers the count of goods and may end the round;
 * timeOver reaches a third. They share _ending, which the first ending sets and a later one reads.
 * OnEnable subscribes only if OnCreate has registered the component, so OnCreate must run first.
 */
#include "modes/collect_temp_ui_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/ui/ui_text.h"
#include "progress/events_name.h"

namespace boltsquad {

namespace {
// Removal builds its delegate anew, so both sides go through here to get the same pair of object
// and method.
Delegate<void()> Handler(TempUIManager* self, void (TempUIManager::*method)()) {
    return Delegate<void()>::Bind(self, method);
}
}  // namespace

TempUIManager* TempUIManager::Instance(Engine& engine) { return InstanceOf<TempUIManager>(engine); }

void TempUIManager::OnCreate() { _registered = RegisterSingleInstance(*this); }

void TempUIManager::OnEnable() {
    if (!_registered) return;
    EventBus& events = EngineOf(*this).Events();
    events.AddListener(EventKey(EventsName::timeOver), Handler(this, &TempUIManager::OnTimeOver));
    events.AddListener(EventKey(EventsName::addScore), Handler(this, &TempUIManager::OnScoreAdded));
    events.AddListener(EventKey(EventsName::addScore), Handler(this, &TempUIManager::DecreaseItemsLeftCount));
}

void TempUIManager::OnDisable() {
    if (!_registered) return;
    EventBus& events = EngineOf(*this).Events();
    events.RemoveListener(EventKey(EventsName::timeOver), Handler(this, &TempUIManager::OnTimeOver));
    events.RemoveListener(EventKey(EventsName::addScore), Handler(this, &TempUIManager::OnScoreAdded));
    events.RemoveListener(EventKey(EventsName::addScore),
                          Handler(this, &TempUIManager::DecreaseItemsLeftCount));
}

void TempUIManager::OnDestroyed() {
    // Leaving the scene while it is paused: the next scene must not run frozen.
    if (_paused) EngineOf(*this).Time().TimeScale = 1;
}

void TempUIManager::Show(const Handle<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

// The count is kept even with no text to show it, and is not clamped, so it can go below 0.
// Setting 0 here ends nothing; that check runs on addScore.
void TempUIManager::SetItemsLeft(std::int32_t items) {
    _itemsLeftCount = items;
    if (Text* text = _itemsLeftText.Get()) text->Value = std::to_string(_itemsLeftCount);
}

void TempUIManager::AddItemsLeft(std::int32_t items) { SetItemsLeft(_itemsLeftCount + items); }

void TempUIManager::EnableCompleteScreen() {
    Show(_nextButton, true);
    for (const Handle<SceneObject>& object : _disableObjects) Show(object, false);
}

void TempUIManager::RestartGameScene() { LoadScene(_restartScene); }

void TempUIManager::LoadNextLevel() { LoadScene(_nextScene); }

void TempUIManager::LoadScene(SceneName scene) {
    Engine& engine = EngineOf(*this);
    const std::string name = EnumName(scene);
    const float timeScale = engine.Time().TimeScale;
    // Outside a frame an accepted load destroys this component at once: nothing of it is used after.
    if (!engine.LoadScene(name)) {
        Log::Warning("TempUIManager: the scene \"" + name + "\" cannot be loaded; the time scale stays " +
                     std::to_string(timeScale));
        return;
    }
    // Reached only after an accepted load, so a refused one leaves a paused round paused. It goes
    // through the local engine reference, since this component may be gone.
    engine.Time().TimeScale = 1;
}

void TempUIManager::OnTimeOver() {
    if (_ending != Ending::none) {
        Log::Info(_ending == Ending::complete
                      ? "TempUIManager: the time is over after the level was complete; "
                        "the defeat screen stays hidden"
                      : "TempUIManager: the time is over again; ignored");
        return;
    }
    _ending = Ending::defeat;
    Show(_defeatScreen, true);
}

void TempUIManager::OnScoreAdded() {
    _scoreCount += ScorePerItem;
    if (Text* text = _scoreText.Get()) text->Value = std::to_string(_scoreCount);
}

// With 2 items left, the first event leaves 1 and returns; the second reaches 0 and completes the
// round. A count that was never set starts at 0, so the first event gives -1 and completes it too.
void TempUIManager::DecreaseItemsLeftCount() {
    SetItemsLeft(_itemsLeftCount - 1);
    if (_itemsLeftCount > 0) return;
    if (_ending == Ending::defeat) {
        Log::Info(
            "TempUIManager: no items left, but the time ran out first; the level complete screen "
            "stays hidden");
        return;
    }
    _ending = Ending::complete;
    Show(_levelCompleteScreen, true);
    EngineOf(*this).Time().TimeScale = 0;
    // Never cleared, so OnDestroyed resets the scale even after a load that has done so itself.
    _paused = true;
}

}  // namespace boltsquad
