#pragma once
// The tutorial in the game scene: the pointing hand on a canvas of its own above every other,
// the gesture's placements and the squad tutorial script, pointed at the main screen's buttons.
#include <glm/vec2.hpp>

namespace boltsquad {

class Camera;
class SceneObject;

// Drawn above every other canvas, the result windows included.
inline constexpr int TutorialCanvasOrder = 100;
// Above the hand: the pause panel, and the settings, which open over it.
inline constexpr int PauseCanvasOrder = TutorialCanvasOrder + 1;
inline constexpr int SettingsCanvasOrder = TutorialCanvasOrder + 2;
// The hand's picture, in canvas units: the hand from fingertip to cuff is this tall.
inline constexpr glm::vec2 HandPictureSize{190, 260};
// The steering gesture in battle: a slide on the ground across the squad, as fractions of the
// screen (x) and of its height (y) and a half width in canvas units.
inline constexpr glm::vec2 SteeringGestureCentre{0.5f, 0.14f};
inline constexpr float SteeringGestureHalfWidth = 230;

// Builds the tutorial under `scene`; the main screen's buttons ("GetFightersButton",
// "StartButton") must be built already.
void BuildTutorial(SceneObject& scene, Camera& camera);

}  // namespace boltsquad
