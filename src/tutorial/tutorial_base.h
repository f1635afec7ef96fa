#pragma once
// The reusable part of a pointing-hand tutorial: a hand on the screen that a concrete script
// puts on buttons and slides between two points to show a gesture. The base owns the hand, its
// points and its state, shows and hides it, restarts the gesture after short pauses, and runs
// the script every frame, always or only once the player has been idle for a while.
//
// Positions on the screen ("canvas points") are in the units of the hand's canvas, from the
// screen's bottom left; world points are projected through the tutorial's camera. A placement
// of the scene (a "point") stands where its UiRect is when it has one, else where its world
// position appears on the screen.
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "tutorial/hand_state.h"

namespace boltsquad {

class TutorialBase : public ComponentKind<TutorialBase> {
public:
    // Restarts wait this long at the end of a gesture, and the hand rests this long at its start.
    static constexpr float RestartDelay = 0.6f;
    static constexpr float RestPause = 0.4f;
    // Two points closer than this (screen x and y only) count as one.
    static constexpr float ArrivalDistance = 0.1f;

    static TutorialBase* InstanceBase(Engine& engine);

    bool EnabledTutorial() const { return _enabledTutorial; }

    void OnCreate() override;
    void OnFrame() override;

    virtual void SetState(HandState handState);
    virtual void SetPoint1(SceneObject& trans);
    // The start and end of the gesture on the screen, at the world position of `trans`.
    virtual void SetPoint1ForRect(SceneObject& trans);
    virtual void SetPoint2(SceneObject& trans);
    virtual void SetPoint2ForRect(SceneObject& trans);
    virtual void AddPoint1(SceneObject& trans);
    virtual void AddPoint2(SceneObject& trans);
    virtual void RemovePoint1(SceneObject& trans);
    virtual void RemovePoint2(SceneObject& trans);
    void GoToDefaultPoint();
    // After RestartDelay: the hand goes back to the gesture's start and rests there. At most one
    // is pending at a time; calls while one is pending are refused.
    virtual void RestartTutorialWithDelay();
    // At once: the hand goes to `_point1` and rests there.
    virtual void RestartTutorial();
    virtual void EnableTutorial();
    virtual void DisableTutorial();
    // The hand is shown exactly while training is enabled.
    virtual void EnableTraining();
    virtual void DisableTraining();

    // ---- Reading (the game's snapshot and tests)
    HandState GetHandState() const { return _handState; }
    bool EnabledTraining() const { return _enabledTraining; }
    bool CanDoRestart() const { return _canDoRestart; }
    float IdleTime() const { return _currentTime; }
    // Where the hand's fingertip is, in canvas points; none without a hand placement.
    std::optional<glm::vec2> HandPoint() const;
    // The same in screen pixels from the bottom left, while the hand is shown.
    std::optional<glm::vec2> HandScreenPoint() const;
    // A placement's point on the hand's canvas.
    std::optional<glm::vec2> CanvasPointOf(const UiRect* rect) const;
    std::optional<glm::vec2> CanvasPointOf(const SceneObject* point) const;

    // ---- Authoring (the scene and tests)
    void SetEnabledTutorial(bool enabled) { _enabledTutorial = enabled; }
    void SetTrainingMode(TrainingMode mode) { _trainingMode = mode; }
    void SetAfkTime(float seconds) { _afkTime = seconds; }
    void SetHand(SceneObject* hand, UiRect* handTransform, Image* handImage);
    void SetCamera(Camera* camera) { _camera = camera; }
    void SetPointRects(UiRect* start, UiRect* end);
    void SetDefaultPoint(SceneObject* point) { _defaultPoint = point; }
    UiRect* PointRect1() const { return _pointRect1.Get(); }
    UiRect* PointRect2() const { return _pointRect2.Get(); }
    SceneObject* Point1() const { return _point1.Get(); }
    SceneObject* Point2() const { return _point2.Get(); }
    SceneObject* HandObject() const { return _hand.Get(); }

protected:
    TutorialBase() = default;
    TutorialBase(const TutorialBase&) = default;

    virtual void OnStartTraining() = 0;
    virtual void OnAFKTraining() = 0;
    virtual void Training() = 0;

    // The hand's canvas: canvas points times this are pixels.
    float CanvasScale() const;
    // Moves the hand, which keeps the place it was last put at (below) across layout changes.
    void PutHand(glm::vec2 canvasPoint);
    // The hand on a placement; it stays on it when the window changes shape.
    void PutHandAt(const UiRect* rect);
    void PutHandAt(const SceneObject* point);
    // A gesture end (`_pointRect1` or `_pointRect2`) on a placement, or at a world position seen
    // through the camera; it stays on it when the window changes shape.
    void PlaceRectAt(UiRect* rect, const UiRect* on);
    void PlaceRectAt(UiRect* rect, const SceneObject& world);
    // A world position on the hand's canvas, through the tutorial's camera.
    std::optional<glm::vec2> ProjectToCanvas(glm::vec3 world) const;
    // Moves the hand along the straight line to `target` by at most the hand's speed times the
    // frame time, never past it.
    void SlideHandTowards(glm::vec2 target);
    bool HandIsNear(std::optional<glm::vec2> point) const;
    // The hand rests in `none` for RestPause, then resumes the gesture loop (only with an image).
    void PauseHand();

    bool _enabledTutorial = true;
    TrainingMode _trainingMode = TrainingMode::training;
    Handle<UiRect> _handTransform;
    Handle<SceneObject> _hand;
    Handle<Image> _handImage;
    Handle<Camera> _camera;
    float _handSpeed = 520;
    float _afkTime = 5;
    float _currentTime = 0;
    bool _canDoRestart = true;
    Handle<SceneObject> _point1;
    Handle<UiRect> _pointRect1;
    Handle<SceneObject> _lastPoint1;
    Handle<SceneObject> _point2;
    Handle<UiRect> _pointRect2;
    Handle<SceneObject> _defaultPoint;
    HandState _handState = HandState::Click;
    std::vector<Handle<SceneObject>> _points1;
    std::vector<Handle<SceneObject>> _points2;
    bool _onStartTrainingComplete = false;
    bool _enabledTraining = false;
    // When set, idling no longer brings the hand back.
    bool _allStagesComplete = false;
    // This component won the registration; a second one destroys its own object.
    bool _isInstanceBase = false;

private:
    // What a point of the tutorial stands on: a placement of the scene (where its UiRect is, else
    // its world position seen through the camera), or a world position seen through the camera.
    struct Anchor {
        Handle<SceneObject> On;
        bool World = false;
    };
    // Where the window's shape and the camera stood when the points were last placed.
    struct Layout {
        glm::vec2 Screen{0};
        glm::vec3 CameraPosition{0};
        glm::quat CameraRotation{1, 0, 0, 0};
        bool operator==(const Layout&) const = default;
    };

    bool PlayerIsIdle() const;
    void ShowHand(bool shown);
    void PlaceRect(UiRect* rect, glm::vec2 canvasPoint);
    std::optional<glm::vec2> PixelOf(const Anchor& anchor) const;
    void Anchored(UiRect* rect, Anchor anchor);
    void PutHandOn(Anchor anchor);
    // After a change of the window's shape (or of the camera), the gesture's ends and the hand go
    // where their placements are now: on a new shape everything is placed again (a gesture starts
    // over), on a camera move only what moved with it.
    void FollowLayout();

    Anchor _pointRect1Anchor;
    Anchor _pointRect2Anchor;
    Anchor _handAnchor;
    glm::vec2 _handAnchorPixel{0};
    std::optional<Layout> _layout;
};

}  // namespace boltsquad
