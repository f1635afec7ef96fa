#pragma once
// The screen of the collecting mode: the score and the goods still to collect, the defeat screen
// when the time runs out ("timeOver"), the level-complete screen and a paused game when the last
// item is delivered ("addScore"), and the loads of the next or the same scene by name.
//
// A round ends once. The first ending stands: an "addScore" that empties the counter after the
// time ran out counts but opens no complete screen, and a "timeOver" after the level was
// complete opens no defeat screen; each is logged. Without a defeat, every "addScore" that
// leaves the counter at 0 or below shows the complete screen (again).
//
// The pause at completion (time scale 0) belongs to this screen: the two loads set the time
// scale back to 1, and a scene change made any other way restores it as the screen goes with
// its scene. A load that is refused (no scene of that name) changes nothing and is logged.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"
#include "progress/scene_name.h"

namespace boltsquad {

class Engine;

class TempUIManager : public ComponentOf<TempUIManager> {
public:
    static constexpr std::int32_t ScorePerItem = 10;

    // The scene's one screen, or null.
    static TempUIManager* Instance(Engine& engine);

    Handle<SceneObject> _defeatScreen;
    Handle<SceneObject> _levelCompleteScreen;
    Handle<SceneObject> _nextButton;
    std::vector<Handle<SceneObject>> _disableObjects;
    SceneName _restartScene = SceneName::Game;
    SceneName _nextScene = SceneName::Menu;
    Handle<Text> _scoreText;
    std::int32_t _scoreCount = 0;
    Handle<Text> _itemsLeftText;
    std::int32_t _itemsLeftCount = 0;

    std::int32_t ScoreCount() const { return _scoreCount; }
    std::int32_t ItemsLeftCount() const { return _itemsLeftCount; }
    void SetItemsLeft(std::int32_t items);
    void AddItemsLeft(std::int32_t items);
    // Shows the next button and hides every object of _disableObjects, in order.
    void EnableCompleteScreen();
    // Time scale 1 and the scene named after _restartScene, or after _nextScene.
    void RestartGameScene();
    void LoadNextLevel();

    enum class Ending { none, defeat, complete };
    Ending CurrentEnding() const { return _ending; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    void OnTimeOver();
    void OnScoreAdded();
    void DecreaseItemsLeftCount();
    void LoadScene(SceneName scene);
    static void Show(const Handle<SceneObject>& object, bool shown);

    Ending _ending = Ending::none;
    bool _paused = false;  // this screen set the time scale to 0
    bool _registered = false;
};

}  // namespace boltsquad
