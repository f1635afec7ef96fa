#pragma once
// The squad game's tutorial: in a fresh game the pointing hand walks the player through the
// first minute. It follows the game's events and owns the order of its steps, each entered
// through StartState(n):
//   1  "loaded", and the record is a first start: tap the get-fighters button;
//   2  the scene's first "fighterBought": the gesture from one grid cell to another;
//   3  the scene's first "fighterPlaced" with two fighters: the gesture from the new one onto
//      the leader;
//   4  the first "fightersMerged" since the game started: tap the get-fighters button while the
//      coins left can buy and a cell is free, then the start button, so the squad that starts is
//      all the coins buy;
//   5  every "stage2" (the battle starts): the steering gesture.
// The first steering ("onArea1") ends it (DisableTutorial), and so does the battle's result
// ("win" or "lose"), so that the hand never shows over a result window. The hand goes while a
// fighter is dragged, so it never covers it, and comes back after. In any other game it is
// disabled at load; the steps still move its points, but nothing is shown.
//
// It plays the squad's tutorial role: the grid hands it the two cells of the first gesture.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/render/animator.h"
#include "squad/squad_roles.h"
#include "tutorial/tutorial_base.h"

namespace boltsquad {

class MainModel;

class Tutorial : public ComponentOf<Tutorial, TutorialBase>, public ISquadTutorial {
public:
    // The flag of the hand's animation that plays the tap.
    static constexpr const char* ClickFlag = "Click";

    static Tutorial* Instance(Engine& engine);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Steps 1 to 5 above; other numbers do nothing.
    void StartState(int num);
    // The handler of "fighterBought": the first purchase of the scene moves the tutorial to step 2.
    void OnFirstBotCreated();
    // The handler of "fighterPlaced": the first drop on a free cell while the tutorial is enabled
    // and the squad has two fighters moves it to step 3.
    void OnBotMerged();
    // The handler of "fightersMerged": the first merge since the game started (a flag of the
    // engine's, kept across scene loads) moves it to step 4.
    void OnFightersMerged();
    // Whether step 2 has run in this scene.
    bool FirstBotCreated() const { return _firstBotCreated; }
    // Whether a merge has been seen since the game started.
    static bool FirstMerged(Engine& engine);
    static void SetFirstMerged(Engine& engine, bool merged);
    using TutorialBase::SetPoint1ForRect;
    using TutorialBase::SetPoint2ForRect;
    void SetPoint1ForRect(GridPlace& cell) override;
    void SetPoint2ForRect(GridPlace& cell) override;

    // The handler of "loaded": only a first start runs the tutorial.
    void Load(MainModel* model);
    // The handler of "win" and "lose": the battle is over, and so is the tutorial.
    void OnBattleResult();
    // The handler of "stage2": step 5.
    void OnBattleStart();
    // The handler of "onArea1": the player steered, and the hand goes for the rest of the scene.
    void OnSteer(glm::vec3 point);

    // ---- Reading (the game's snapshot and tests)
    // The last step entered; none before the first.
    std::optional<int> Step() const { return _step; }
    // 1 while the hand slides (a gesture), 2 while it rests on the start button.
    int CurrentState() const { return _currentState; }
    // While the hand is shown sliding, the gesture's start and end in screen pixels from the
    // bottom left (where a drag shows what the hand shows); none while it rests or is hidden.
    struct Gesture {
        glm::vec2 From{0};
        glm::vec2 To{0};
    };
    std::optional<Gesture> GestureScreenPoints() const;

    // ---- Authoring (the scene and tests)
    void SetButtons(UiRect* createBot, UiRect* start);
    void SetFinalRects(UiRect* start, UiRect* end);
    void SetAnimator(Animator* animator) { _animator = animator; }
    Animator* HandAnimator() const { return _animator.Get(); }

protected:
    void OnStartTraining() override {}
    void OnAFKTraining() override {}
    void Training() override;

private:
    void SetClick(bool on);
    // Step 4: whether the coins left still buy a fighter (money and a free cell).
    bool CanStillBuy() const;
    // Step 4: the hand on the get-fighters button while CanStillBuy, else on the start button.
    void TapTheNextButton();
    bool HandHiddenForDrag() const;
    // Step 3: the gesture from the second fighter onto the first (the leader).
    void PointAtMergePartners();

    Handle<UiRect> _startBtnRect;
    Handle<UiRect> _createBotBtnRect;
    Handle<UiRect> _finalRect1;
    Handle<UiRect> _finalRect2;
    Handle<Animator> _animator;
    // The button the hand taps in step 4.
    Handle<UiRect> _tapping;
    int _currentState = -1;
    bool _firstBotCreated = false;
    bool _botMerged = false;
    std::optional<int> _step;
};

// What the tutorial keeps across the game's scene loads (a system of its engine): whether a merge
// has been seen since the game started.
class TutorialMemory : public EngineSystem {
public:
    bool FirstMerged = false;
};

}  // namespace boltsquad
