#include "content/tutorial_content.h"

#include "content/screen_canvas.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/animator.h"
#include "engine/ui/ui.h"
#include "tutorial/hand_tap.h"
#include "tutorial/tutorial.h"

namespace boltsquad {
namespace {

// The backend draws an image of this name as the pointing hand, with its fingertip at the
// point (0.3, 1) of the image's rectangle.
constexpr const char* HandSprite = "PointingHand";
constexpr glm::vec2 HandTipPivot{0.3f, 1.0f};

UiRect* ButtonRect(SceneObject& scene, const char* name) {
    SceneObject* button = scene.FindDeep(name);
    if (!button) {
        Log::Warning(std::string("Tutorial: no '") + name + "' to point at");
        return nullptr;
    }
    return button->GetComponent<UiRect>();
}

// A placement on the tutorial's canvas: a point, measured from the screen's bottom left.
UiRect& PointRect(SceneObject& canvas, const char* name) {
    UiRect& rect = CreateObject(name, &canvas).AddComponent<UiRect>();
    rect.Place({0, 0}, {0, 0}, {0, 0});
    return rect;
}

}  // namespace

void BuildTutorial(SceneObject& scene, Camera& camera) {
    SceneObject& canvasObject = CreateObject("TutorialCanvas", &scene);
    AddScreenCanvas(canvasObject, TutorialCanvasOrder);

    UiRect& pointRect1 = PointRect(canvasObject, "GestureStart");
    UiRect& pointRect2 = PointRect(canvasObject, "GestureEnd");
    // The steering gesture, kept at the same place on screens of any height.
    UiRect& final1 = CreateObject("SteeringStart", &canvasObject).AddComponent<UiRect>();
    final1.Place(SteeringGestureCentre, {-SteeringGestureHalfWidth, 0}, {0, 0});
    UiRect& final2 = CreateObject("SteeringEnd", &canvasObject).AddComponent<UiRect>();
    final2.Place(SteeringGestureCentre, {SteeringGestureHalfWidth, 0}, {0, 0});

    // The hand: its placement is the fingertip; the ring and the picture hang under it and take
    // no pointer events, so a press where the hand points reaches what it points at.
    SceneObject& hand = CreateObject("TutorialHand", &canvasObject);
    UiRect& handRect = hand.AddComponent<UiRect>();
    handRect.Place({0, 0}, {0, 0}, {0, 0});
    Animator& animator = hand.AddComponent<Animator>();
    SceneObject& ringObject = CreateObject("TapRing", &hand);
    ringObject.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 0}, {HandTap::RingStart, HandTap::RingStart});
    Image& ring = ringObject.AddComponent<Image>("TapRing");
    ring.SetColour(Colour(1, 1, 1, 0));
    ring.RaycastTarget = false;
    SceneObject& picture = CreateObject("HandPicture", &hand);
    UiRect& pictureRect = picture.AddComponent<UiRect>();
    pictureRect.Place({0.5f, 0.5f}, {0, 0}, HandPictureSize, HandTipPivot);
    Image& image = picture.AddComponent<Image>(HandSprite);
    image.RaycastTarget = false;
    hand.AddComponent<HandTap>().SetParts(&pictureRect, &ring, &animator);
    // Shown only while the tutorial trains.
    hand.SetActive(false);

    SceneObject& tutorialObject = CreateObject("Tutorial", &scene);
    Tutorial& tutorial = tutorialObject.AddComponent<Tutorial>();
    tutorial.SetHand(&hand, &handRect, &image);
    tutorial.SetCamera(&camera);
    tutorial.SetPointRects(&pointRect1, &pointRect2);
    tutorial.SetButtons(ButtonRect(scene, "GetFightersButton"), ButtonRect(scene, "StartButton"));
    tutorial.SetFinalRects(&final1, &final2);
    tutorial.SetAnimator(&animator);
    // The script's step runs only with an end point in this list; the gesture's own end stands in.
    tutorial.AddPoint2(pointRect2.Object());
}

}  // namespace boltsquad
