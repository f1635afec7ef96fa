/*
 * Turns game events into the steps of the pointing hand's script. OnEnable binds the handlers,
 * each handler decides whether its step is due, and StartState sets the tap flag, the points and
 * _currentState for it. OnFrame then runs the base's frame, which calls Training in training mode:
 * it slides the hand while _currentState is 1 and chooses a button to rest on in step 4. Step 1 is
 * the one that shows the hand; the later steps move it and leave its visibility alone.
 */
#include "tutorial/tutorial.h"

#include "combat/player_bot.h"
#include "core/component_extensions.h"
#include "core/roles.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/animator.h"
#include "progress/events_name.h"
#include "progress/main_model.h"
#include "progress/score.h"
#include "squad/bots_parent.h"
#include "squad/grid_place.h"
#include "squad/next_grid.h"
#include "squad/placeable_object.h"

namespace boltsquad {

Tutorial* Tutorial::Instance(Engine& engine) { return InstanceOf<Tutorial>(engine); }

bool Tutorial::FirstMerged(Engine& engine) { return engine.System<TutorialMemory>().FirstMerged; }

void Tutorial::SetFirstMerged(Engine& engine, bool merged) {
    engine.System<TutorialMemory>().FirstMerged = merged;
}

// The base registers first and records the outcome in _isInstanceBase. An instance that fails
// either registration leaves before it can take the squad role.
void Tutorial::OnCreate() {
    TutorialBase::OnCreate();
    if (!_isInstanceBase || !RegisterSingleInstance<Tutorial>(*this)) return;
    RegisterRole<ISquadTutorial>(*this);
}

namespace {

// Every event the script follows, with its handler: one list for listening and for stopping.
template <class Visit>
void EachHandler(Tutorial& self, Visit&& visit) {
    visit.template operator()<EventsName::loaded>(Delegate<void(MainModel*)>::Bind(&self, &Tutorial::Load));
    visit.template operator()<EventsName::fighterBought>(
        Delegate<void()>::Bind(&self, &Tutorial::OnFirstBotCreated));
    visit.template operator()<EventsName::fighterPlaced>(
        Delegate<void()>::Bind(&self, &Tutorial::OnBotMerged));
    visit.template operator()<EventsName::fightersMerged>(
        Delegate<void()>::Bind(&self, &Tutorial::OnFightersMerged));
    visit.template operator()<BattleStartEvent>(Delegate<void()>::Bind(&self, &Tutorial::OnBattleStart));
    visit.template operator()<SteerEvent>(Delegate<void(glm::vec3)>::Bind(&self, &Tutorial::OnSteer));
    visit.template operator()<EventsName::win>(Delegate<void()>::Bind(&self, &Tutorial::OnBattleResult));
    visit.template operator()<EventsName::lose>(Delegate<void()>::Bind(&self, &Tutorial::OnBattleResult));
}

}  // namespace

void Tutorial::OnEnable() {
    Engine& engine = EngineOf(*this);
    EachHandler(*this,
                [&engine]<EventsName E>(const EventHandler<E>& handler) { ListenEvent<E>(engine, handler); });
}

// The delegates are bound afresh here, so stopping relies on them matching, by object and method,
// those that OnEnable added.
void Tutorial::OnDisable() {
    Engine& engine = EngineOf(*this);
    EachHandler(*this, [&engine]<EventsName E>(const EventHandler<E>& handler) {
        StopListeningEvent<E>(engine, handler);
    });
}

void Tutorial::OnBattleResult() { DisableTutorial(); }

void Tutorial::OnBattleStart() { StartState(5); }

void Tutorial::OnSteer(glm::vec3 /*point*/) { DisableTutorial(); }

void Tutorial::OnFightersMerged() {
    if (FirstMerged(EngineOf(*this))) return;
    // Set whether or not the tutorial is enabled, so a merge in a game that shows no hand uses up
    // step 4 as well.
    SetFirstMerged(EngineOf(*this), true);
    StartState(4);
}

void Tutorial::OnFirstFrame() {
    // The base's OnFrame goes no further than OnStartTraining until this is set, and that hook is
    // empty here; without this line Training would not run.
    _onStartTrainingComplete = true;
    _handState = HandState::oldLogic;
}

void Tutorial::Load(MainModel* model) {
    if (model && model->FirstStart) StartState(1);
    else DisableTutorial();
}

void Tutorial::OnFirstBotCreated() {
    if (_firstBotCreated) return;
    _firstBotCreated = true;
    StartState(2);
}

void Tutorial::OnBotMerged() {
    if (_botMerged || !_enabledTutorial) return;
    // A drop with nobody to merge with yet (the leader moved before the first purchase) leaves
    // the merge gesture to the next drop.
    if (BotsParent* roster = BotsParent::Instance(EngineOf(*this)); !roster || roster->SquadSize() < 2)
        return;
    StartState(3);
    // Set even when step 3 could not place its gesture, so later drops do not try again.
    _botMerged = true;
}

void Tutorial::SetPoint1ForRect(GridPlace& cell) { TutorialBase::SetPoint1ForRect(cell.Object()); }

void Tutorial::SetPoint2ForRect(GridPlace& cell) { TutorialBase::SetPoint2ForRect(cell.Object()); }

void Tutorial::SetButtons(UiRect* createBot, UiRect* start) {
    _createBotBtnRect = createBot;
    _startBtnRect = start;
}

void Tutorial::SetFinalRects(UiRect* start, UiRect* end) {
    _finalRect1 = start;
    _finalRect2 = end;
}

void Tutorial::SetClick(bool on) {
    if (_animator) _animator->SetBool(ClickFlag, on);
}

// Nothing here checks which step came before; the handlers' flags keep the order. A number outside
// 1 to 5 returns before _step changes, so Step() keeps the last step entered.
void Tutorial::StartState(int num) {
    if (num < 1 || num > 5) return;
    _step = num;
    switch (num) {
        case 1:  // rest and tap on the get-fighters button
            EnableTraining();
            // _currentState is left alone, -1 in a fresh scene, so Training does not slide the
            // hand away from the button.
            PutHandAt(_createBotBtnRect.Get());
            SetClick(true);
            break;
        case 2:  // move a fighter from one grid cell to another
            SetClick(false);
            PutHandAt(_pointRect1.Get());
            _currentState = 1;
            // Replaces whatever state the hand was left in, so the slide starts with the next
            // Training call.
            _handState = HandState::oldLogic;
            break;
        // _currentState stays as step 2 left it, so the running gesture loop takes up the new end
        // points.
        case 3: PointAtMergePartners(); break;
        case 4:  // tap the get-fighters button while coins can buy, then the start button
            SetClick(true);
            _currentState = 2;
            // Forgetting the last button makes TapTheNextButton place the hand even when it picks
            // the same one again.
            _tapping = nullptr;
            TapTheNextButton();
            break;
        case 5:  // steer the squad in battle
            SetClick(false);
            // The rects are placed before the hand, which reads the position _pointRect1 has at
            // that moment. A missing final rect leaves its point where the previous step put it.
            if (_finalRect1) PlaceRectAt(_pointRect1.Get(), _finalRect1.Get());
            if (_finalRect2) PlaceRectAt(_pointRect2.Get(), _finalRect2.Get());
            PutHandAt(_pointRect1.Get());
            _currentState = 1;
            _handState = HandState::oldLogic;
            break;
        default: break;
    }
}

void Tutorial::PointAtMergePartners() {
    BotsParent* roster = BotsParent::Instance(EngineOf(*this));
    PlayerBot* moved = nullptr;
    PlayerBot* leader = nullptr;
    if (roster && roster->PlayerBots().size() >= 2) {
        moved = roster->PlayerBots()[1].Get();
        leader = roster->PlayerBots()[0].Get();
    }
    // Possible when the leader itself was the first fighter dropped on a free cell, before any
    // purchase: there is nobody to merge yet.
    if (!moved || !leader) {
        Log::Warning("Tutorial: the squad has fewer than two fighters; the hand stays where it is");
        return;
    }
    auto whereIs = [](PlayerBot& bot) -> SceneObject& {
        return bot.Placeable() ? bot.Placeable()->Object() : bot.Object();
    };
    // Both ends are tried before either rect moves. Without a camera the old gesture stays whole
    // instead of getting one new end.
    if (!ProjectToCanvas(whereIs(*moved).Position()) || !ProjectToCanvas(whereIs(*leader).Position())) return;
    // These overloads anchor the points to world objects, so a camera move or a new screen size
    // projects the fighters again.
    PlaceRectAt(_pointRect1.Get(), whereIs(*moved));
    PlaceRectAt(_pointRect2.Get(), whereIs(*leader));
    PutHandAt(_pointRect1.Get());
}

std::optional<Tutorial::Gesture> Tutorial::GestureScreenPoints() const {
    // HandScreenPoint gives nothing for an inactive hand, so there is no gesture during a drag
    // even though _currentState is still 1.
    if (_currentState != 1 || !HandScreenPoint() || !_pointRect1 || !_pointRect2) return std::nullopt;
    return Gesture{_pointRect1->ScreenPosition(), _pointRect2->ScreenPosition()};
}

bool Tutorial::CanStillBuy() const {
    Engine& engine = EngineOf(*this);
    const Score* score = InstanceOf<Score>(engine);
    const NextGrid* grid = InstanceOf<NextGrid>(engine);
    // A missing score or grid counts as unable to buy, which sends the hand to the start button.
    return score && grid && score->Money() > 0 && grid->CheckAboutEmptyPlace();
}

// Runs on entering step 4 and again from Training, so the choice follows the game: with money left
// and a free cell it is the get-fighters button, and once the money is 0 or the grid is full it is
// the start button.
void Tutorial::TapTheNextButton() {
    UiRect* button = CanStillBuy() && _createBotBtnRect ? _createBotBtnRect.Get() : _startBtnRect.Get();
    // Staying on the same button needs no new placement; FollowLayout moves the hand if the layout
    // changes.
    if (!button || button == _tapping.Get()) return;
    _tapping = button;
    PlaceRectAt(_pointRect1.Get(), button);
    PlaceRectAt(_pointRect2.Get(), button);
    PutHandAt(button);
}

bool Tutorial::HandHiddenForDrag() const {
    const NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this));
    return grid && grid->OnDragPlaceable();
}

void Tutorial::OnFrame() {
    TutorialBase::OnFrame();
    // The hand never covers the fighter being dragged: it goes for the drag and comes back after.
    if (!_enabledTutorial || !_enabledTraining || !_hand) return;
    // Reached only with both switches on, so the end of a drag cannot bring back a hand that
    // DisableTutorial has hidden.
    const bool shown = !HandHiddenForDrag();
    if (_hand->ActiveSelf() != shown) _hand->SetActive(shown);
}

void Tutorial::Training() {
    // An empty _points2 stops the whole script, the buttons of step 4 included, even though the
    // loop does not read the list while _pointRect2 is set.
    if (!_enabledTraining || _points2.empty()) return;
    // Resting on the buttons after the first merge: whatever the coins still buy comes first.
    if (_currentState == 2 && _step == 4) TapTheNextButton();
    if (_currentState != 1) return;
    switch (_handState) {
        case HandState::oldLogic:  // the gesture loop
            if (!_pointRect2) {
                _point2 = _points2.front();
                RestartTutorial();
                return;
            }
            // The hand stays near the end for several frames and asks again in each; _canDoRestart
            // lets one request through. The slide below goes on meanwhile and holds the hand on
            // the end point.
            if (HandIsNear(CanvasPointOf(_pointRect2.Get()))) RestartTutorialWithDelay();
            if (auto end = CanvasPointOf(_pointRect2.Get())) SlideHandTowards(*end);
            return;
        case HandState::RectMove:
            if (!_pointRect2) {
                Log::Info("_pointRect2 = null");
                return;
            }
            if (auto end = CanvasPointOf(_pointRect2.Get())) SlideHandTowards(*end);
            return;
        case HandState::Move:
            if (!_point2) _point2 = _points2.front();
            if (auto end = CanvasPointOf(_point2.Get())) {
                SlideHandTowards(*end);
                // Tested after the slide, so an arrival counts in the same frame and the loop
                // takes over in the next.
                if (HandIsNear(end)) _handState = HandState::oldLogic;
            }
            return;
        case HandState::down:
            // After the player has acted, the hand goes back to the start and rests: `none` does
            // nothing in this switch until the routine sets Move. Without an image there is no
            // rest and the loop resumes at once.
            if (_handImage) {
                PutHandAt(_point1.Get());
                _handState = HandState::none;
                StartRoutine(ComponentExtensions::DoAfterSeconds(
                    *this, [this] { _handState = HandState::Move; }, RestPause));
            } else {
                _handState = HandState::oldLogic;
            }
            return;
        case HandState::none:
        case HandState::Click:
        case HandState::waitAnimation:
        case HandState::up: return;
    }
}

}  // namespace boltsquad
