/*
 * Turns a target object in fixed steps, from drags and from keys. Drag movement gathers in
 * _currentDelta until it reaches the threshold, while a key press turns at once. Both paths end in
 * Turn, which empties the gathered movement.
 */
#include "modes/shop_swipe_screen.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_focus.h"

namespace boltsquad {

void SwipeScreen::OnBeginDrag(const PointerEventData& /*data*/) { _isOnDrag = true; }

void SwipeScreen::OnEndDrag(const PointerEventData& /*data*/) { _isOnDrag = false; }

void SwipeScreen::OnDrag(const PointerEventData& data) { Swipe(data.Delta.y); }

void SwipeScreen::Swipe(float dy) {
    if (dy > 0) {
        if (!_isUpping) {
            _currentDelta = 0;
            _isUpping = true;
        }
        _currentDelta += dy;
        // Turn drops the surplus: movements of 100 and 100 gather 200, turn once by 45 degrees and
        // leave 0, not 50. A single movement of 400 also turns just once.
        if (_currentDelta >= TurnDistance) Turn(TurnAngle);
    } else if (dy < 0) {
        if (_isUpping) {
            _currentDelta = 0;
            _isUpping = false;
        }
        _currentDelta += dy;
        if (_currentDelta <= -TurnDistance) Turn(-TurnAngle);
    }
}

void SwipeScreen::OnFrame() {
    Engine& engine = EngineOf(*this);
    // While there is something to turn, up and down turn it rather than move the keyboard's focus.
    const bool turning = Target() != nullptr;
    if (FocusSystem* focus = engine.FindSystem<FocusSystem>()) focus->TakeDirections(*this, false, turning);
    const InputSystem& input = Input::System(engine);
    if (input.GetKeyDown("Up") || input.GetPadButtonDown(PadButton::Up)) Turn(-TurnAngle);
    else if (input.GetKeyDown("Down") || input.GetPadButtonDown(PadButton::Down)) Turn(TurnAngle);
}

void SwipeScreen::OnDisable() {
    if (FocusSystem* focus = EngineOf(*this).FindSystem<FocusSystem>())
        focus->TakeDirections(*this, false, false);
}

void SwipeScreen::Turn(float degrees) {
    SceneObject* target = _targetTransform.Get();
    // Cleared before the target check, so movement gathered without a target does not count
    // towards the first turn of a later one.
    _currentDelta = 0;
    if (!target || target->IsDestroyPending()) return;
    if (PlaceablesSystem* controller = InstanceOf<PlaceablesSystem>(EngineOf(*this)))
        controller->Rotated = true;
    // Multiplying on the right applies the turn in the object's own frame, so a tilted object
    // turns about its own Y axis.
    target->SetRotation(target->Rotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

}  // namespace boltsquad
