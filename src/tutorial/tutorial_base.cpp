/*
 * Places, slides, shows and hides the pointing hand, and drives a derived script's hooks from
 * OnFrame. Each frame first corrects placements for the layout, then calls OnStartTraining until
 * the start is marked complete, and after that either Training or the idle timer. Slides and
 * distances are measured in canvas units while rects are set in screen pixels, with CanvasScale
 * converting between them. Placements made through an anchor are remembered so that they can be
 * redone. Pauses and restarts are delayed routines that write _handState when they fire, whatever
 * was set in between.
 */
#include "tutorial/tutorial_base.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/component_extensions.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {

TutorialBase* TutorialBase::InstanceBase(Engine& engine) { return InstanceOf<TutorialBase>(engine); }

// The outcome is kept so that a derived class can tell whether to go on with its own registration.
void TutorialBase::OnCreate() { _isInstanceBase = RegisterSingleInstance<TutorialBase>(*this); }

void TutorialBase::OnFrame() {
    if (!_enabledTutorial) return;
    // Comes before the script's step, so that the step measures and slides from placements that
    // fit the current screen and camera.
    FollowLayout();
    if (!_onStartTrainingComplete) {
        OnStartTraining();
        return;
    }
    if (_trainingMode == TrainingMode::training) {
        Training();
        return;
    }
    if (PlayerIsIdle()) {
        // The time is not reset on reaching _afkTime, so OnAFKTraining runs again in each further
        // idle frame. With an _afkTime of 5, a key pressed after 4 idle seconds sets the time to
        // 0, and the hand needs 5 more.
        _currentTime += Time::DeltaTime(EngineOf(*this));
        if (_currentTime >= _afkTime && !_allStagesComplete) {
            EnableTraining();
            OnAFKTraining();
        }
    } else {
        DisableTraining();
        _handState = HandState::down;
        _currentTime = 0;
    }
}

// An axis has to read exactly 0, so even a slight pointer movement counts as activity.
bool TutorialBase::PlayerIsIdle() const {
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        if (Input::GetAxis(EngineOf(*this), axis) != 0) return false;
    return !Input::AnyKey(EngineOf(*this));
}

// ---- Showing and hiding

void TutorialBase::ShowHand(bool shown) {
    if (_hand) _hand->SetActive(shown);
}

void TutorialBase::EnableTutorial() { _enabledTutorial = true; }

// _enabledTraining keeps its value; it is the test of _enabledTutorial in OnFrame that stops the
// script.
void TutorialBase::DisableTutorial() {
    _enabledTutorial = false;
    ShowHand(false);
}

void TutorialBase::EnableTraining() {
    _enabledTraining = true;
    ShowHand(true);
}

void TutorialBase::DisableTraining() {
    _enabledTraining = false;
    ShowHand(false);
}

// ---- State and points

void TutorialBase::SetState(HandState handState) {
    _handState = handState;
    DisableTraining();
    if (handState == HandState::Move) _lastPoint1 = _point1;
    if (handState == HandState::Click) _point1 = _lastPoint1;
}

void TutorialBase::SetPoint1(SceneObject& trans) {
    _point1 = &trans;
    RestartTutorialWithDelay();
}

void TutorialBase::SetPoint2(SceneObject& trans) { _point2 = &trans; }

void TutorialBase::SetPoint1ForRect(SceneObject& trans) { PlaceRectAt(_pointRect1.Get(), trans); }

void TutorialBase::SetPoint2ForRect(SceneObject& trans) { PlaceRectAt(_pointRect2.Get(), trans); }

void TutorialBase::AddPoint1(SceneObject& trans) { _points1.emplace_back(&trans); }

void TutorialBase::AddPoint2(SceneObject& trans) { _points2.emplace_back(&trans); }

void TutorialBase::RemovePoint1(SceneObject& trans) {
    std::erase_if(_points1, [&](const Handle<SceneObject>& p) { return p.Get() == &trans; });
    // Cleared even if the current start was another object. RestartTutorial then does nothing
    // until a start point is chosen again.
    _point1 = nullptr;
}

void TutorialBase::RemovePoint2(SceneObject& trans) {
    std::erase_if(_points2, [&](const Handle<SceneObject>& p) { return p.Get() == &trans; });
    // The Move state takes the front of _points2 when it finds no current end point.
    _point2 = nullptr;
}

void TutorialBase::GoToDefaultPoint() {
    if (_defaultPoint) SetPoint1(*_defaultPoint);
    else Log::Info("Tutorial default point is not found");
}

// ---- Restarts

void TutorialBase::PauseHand() {
    // Without a hand image there is no rest, and the state stays as it was.
    if (!_handImage) return;
    _handState = HandState::none;
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this, [this] { _handState = HandState::oldLogic; }, RestPause));
}

void TutorialBase::RestartTutorialWithDelay() {
    // One restart is pending at a time, so a caller may ask in every frame and the extra requests
    // are dropped.
    if (!_pointRect1 || !_canDoRestart) return;
    _canDoRestart = false;
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this,
        [this] {
            // Tested again because the rect may have been destroyed during the delay.
            if (_pointRect1) {
                PutHandAt(_pointRect1.Get());
            } else if (!_points2.empty()) {
                // The end points' list is the script's sign of a gesture; a start point belongs
                // with it, and without one the hand stays where it is.
                if (_points1.empty()) {
                    Log::Warning("Tutorial: no start point for the gesture; the hand stays");
                } else {
                    _point1 = _points1.front();
                    PutHandAt(_point1.Get());
                    _point2 = _points2.front();
                }
            }
            PauseHand();
            _canDoRestart = true;
        },
        RestartDelay));
}

void TutorialBase::RestartTutorial() {
    if (!_point1) return;
    PutHandAt(_point1.Get());
    PauseHand();
}

// ---- Placements on the screen

void TutorialBase::SetHand(SceneObject* hand, UiRect* handTransform, Image* handImage) {
    _hand = hand;
    _handTransform = handTransform;
    _handImage = handImage;
}

void TutorialBase::SetPointRects(UiRect* start, UiRect* end) {
    _pointRect1 = start;
    _pointRect2 = end;
}

// Screen pixels per canvas unit, kept above zero because other methods divide by it. With a factor
// of 2, screen point (400, 300) is canvas point (200, 150), and PlaceRect multiplies it back.
float TutorialBase::CanvasScale() const {
    if (_handTransform)
        if (const Canvas* canvas = _handTransform->RootCanvas())
            return std::max(canvas->ScaleFactor(), 1e-4f);
    return 1;
}

std::optional<glm::vec2> TutorialBase::CanvasPointOf(const UiRect* rect) const {
    if (!rect) return std::nullopt;
    return rect->ScreenPosition() / CanvasScale();
}

std::optional<glm::vec2> TutorialBase::CanvasPointOf(const SceneObject* point) const {
    if (!point) return std::nullopt;
    // A UI object already has a place on the screen; anything else has to go through the camera.
    if (const UiRect* rect = point->GetComponent<UiRect>()) return CanvasPointOf(rect);
    return ProjectToCanvas(point->Position());
}

std::optional<glm::vec2> TutorialBase::ProjectToCanvas(glm::vec3 world) const {
    // A camera set on the tutorial takes precedence over the scene's main one.
    const Camera* camera = _camera ? _camera.Get() : Camera::Main(EngineOf(*this));
    if (!camera) {
        Log::Warning("Tutorial: no camera to project a point onto the screen");
        return std::nullopt;
    }
    return glm::vec2(camera->WorldToScreenPoint(world)) / CanvasScale();
}

void TutorialBase::PlaceRect(UiRect* rect, glm::vec2 canvasPoint) {
    if (rect) rect->SetScreenPosition(canvasPoint * CanvasScale());
}

std::optional<glm::vec2> TutorialBase::HandPoint() const { return CanvasPointOf(_handTransform.Get()); }

std::optional<glm::vec2> TutorialBase::HandScreenPoint() const {
    // Unlike HandPoint, this gives nothing while the hand or one of its parents is inactive.
    if (!_handTransform || !_hand || !_hand->ActiveInHierarchy()) return std::nullopt;
    return _handTransform->ScreenPosition();
}

// Leaves _handAnchor alone, so a sliding hand stays tied to the place where its gesture began.
void TutorialBase::PutHand(glm::vec2 canvasPoint) { PlaceRect(_handTransform.Get(), canvasPoint); }

// A null rect becomes an empty anchor, for which PutHandOn leaves the hand and its old anchor as
// they are.
void TutorialBase::PutHandAt(const UiRect* rect) { PutHandAt(rect ? &rect->Object() : nullptr); }

// Anchors only read where their placement stands.
void TutorialBase::PutHandAt(const SceneObject* point) { PutHandOn({const_cast<SceneObject*>(point)}); }

// ---- Following the layout

std::optional<glm::vec2> TutorialBase::PixelOf(const Anchor& anchor) const {
    const SceneObject* on = anchor.On.Get();
    if (!on) return std::nullopt;
    const std::optional<glm::vec2> point = anchor.World ? ProjectToCanvas(on->Position()) : CanvasPointOf(on);
    if (!point) return std::nullopt;
    return *point * CanvasScale();
}

// The anchor is stored before its pixel is known, so a point that cannot be projected now can
// still be placed at a later layout change. Rects other than the two points are placed once and
// not followed.
void TutorialBase::Anchored(UiRect* rect, Anchor anchor) {
    if (!rect) return;
    if (rect == _pointRect1.Get()) _pointRect1Anchor = anchor;
    if (rect == _pointRect2.Get()) _pointRect2Anchor = anchor;
    if (auto pixel = PixelOf(anchor)) rect->SetScreenPosition(*pixel);
}

void TutorialBase::PlaceRectAt(UiRect* rect, const UiRect* on) {
    Anchored(rect, {on ? const_cast<SceneObject*>(&on->Object()) : nullptr});
}

void TutorialBase::PlaceRectAt(UiRect* rect, const SceneObject& world) {
    Anchored(rect, {const_cast<SceneObject*>(&world), true});
}

void TutorialBase::PutHandOn(Anchor anchor) {
    const std::optional<glm::vec2> pixel = PixelOf(anchor);
    if (!pixel) return;
    _handAnchor = anchor;
    // This is the anchor's pixel, not the hand's. The hand slides away from it, and FollowLayout
    // compares against it to tell a moved anchor from a slide.
    _handAnchorPixel = *pixel;
    if (_handTransform) _handTransform->SetScreenPosition(*pixel);
}

void TutorialBase::FollowLayout() {
    const Camera* camera = _camera ? _camera.Get() : Camera::Main(EngineOf(*this));
    Layout now{Screen::Size(EngineOf(*this))};
    if (camera) {
        now.CameraPosition = camera->Object().Position();
        now.CameraRotation = camera->Object().Rotation();
    }
    // Only a new screen size or camera pose leads to new placements; an anchor object that moves
    // by itself is not followed.
    if (_layout == now) return;
    const bool newShape = !_layout || _layout->Screen != now.Screen;
    _layout = now;
    constexpr float Moved = 0.5f;  // pixels
    // The points go before the hand, which may be anchored to one of them and would otherwise read
    // its old position.
    for (auto [rect, anchor] : {std::pair{_pointRect1.Get(), &_pointRect1Anchor},
                                std::pair{_pointRect2.Get(), &_pointRect2Anchor}}) {
        const std::optional<glm::vec2> pixel = PixelOf(*anchor);
        // The distance is taken from where the rect stands, not from the last frame, so small
        // shifts add up: 0.3 pixels is ignored, and another 0.3 the same way makes 0.6 and moves
        // it.
        if (rect && pixel && (newShape || glm::distance(*pixel, rect->ScreenPosition()) > Moved))
            rect->SetScreenPosition(*pixel);
    }
    const std::optional<glm::vec2> hand = PixelOf(_handAnchor);
    // A hand in the middle of a slide goes back to its anchor here and starts the slide again.
    if (hand && (newShape || glm::distance(*hand, _handAnchorPixel) > Moved)) PutHandOn(_handAnchor);
}

void TutorialBase::SlideHandTowards(glm::vec2 target) {
    const std::optional<glm::vec2> hand = HandPoint();
    if (!hand) return;
    const glm::vec2 toTarget = target - *hand;
    const float remaining = glm::length(toTarget);
    const float step = _handSpeed * Time::DeltaTime(EngineOf(*this));
    // The last step lands on the target instead of passing it, and a remaining distance of 0 takes
    // this branch too, so there is no division by zero. With a step of 6, a hand 60 away covers a
    // tenth of the way, and one 4 away arrives.
    PutHand(remaining <= step ? target : *hand + toTarget * (step / remaining));
}

bool TutorialBase::HandIsNear(std::optional<glm::vec2> point) const {
    const std::optional<glm::vec2> hand = HandPoint();
    // A missing hand or point counts as not near, so it cannot set off a restart.
    return hand && point && glm::distance(*hand, *point) < ArrivalDistance;
}

}  // namespace boltsquad
