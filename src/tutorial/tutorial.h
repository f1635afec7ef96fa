#pragma once
// The squad game's tutorial: in a fresh game the pointing hand walks the player through the
// first minute. Each step is entered through StartState(n), called by whoever sees the player
// get there:
//   1  the progress record is loaded and is a first start: tap the get-fighters button;
//   2  the first purchase of the scene: the gesture from one grid cell to another;
//   3  the first drop on a free cell with two fighters: the gesture from the new one onto the
//      leader;
//   4  the first merge: tap the get-fighters button while the coins left can buy and a cell is
//      free, then the start button, so the squad that starts is all the coins buy;
//   5  the battle starts: the steering gesture.
// The first steering ends it (DisableTutorial), and so does the battle's result ("win" or
// "lose"), so that the hand never shows over a result window. The hand goes while a fighter is
// dragged, so it never covers it, and comes back after. In any other game it is disabled
// at load; the steps still move its points, but nothing is shown.
//
// It plays the squad's tutorial role (the grid's two gesture cells, the purchases, the drops)
// and combat's (the first merge), and the main screen calls StartState on battle start.
#include <optional>

#include "combat/combat_roles.h"
#include "engine/render/animator.h"
#include "squad/squad_roles.h"
#include "tutorial/tutorial_base.h"

namespace boltsquad {

class MainModel;

class Tutorial : public ComponentOf<Tutorial, TutorialBase>, public ISquadTutorial, public ITutorialHooks {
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
    void StartState(int num) override;
    // The first purchase of the scene moves the tutorial to step 2.
    void OnFirstBotCreated() override;
    // The first drop on a free cell while the tutorial is enabled and the squad has two fighters
    // moves it to step 3.
    void OnBotMerged() override;
    // Until the first purchase, purchases are machine gunners (so the guided merge into the
    // leader is possible), whether the tutorial runs or not.
    bool FirstBotCreated() const override { return _firstBotCreated; }
    void DisableTutorial() override { TutorialBase::DisableTutorial(); }
    using TutorialBase::SetPoint1ForRect;
    using TutorialBase::SetPoint2ForRect;
    void SetPoint1ForRect(GridPlace& cell) override;
    void SetPoint2ForRect(GridPlace& cell) override;

    // The handler of "loaded": only a first start runs the tutorial.
    void Load(MainModel* model);
    // The handler of "win" and "lose": the battle is over, and so is the tutorial.
    void OnBattleResult();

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

}  // namespace boltsquad
