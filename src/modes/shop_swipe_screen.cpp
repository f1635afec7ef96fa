#include "modes/shop_swipe_screen.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/input/input.h"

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
    const InputSystem& input = Input::System(EngineOf(*this));
    if (input.GetKeyDown("Up")) Turn(-TurnAngle);
    else if (input.GetKeyDown("Down")) Turn(TurnAngle);
}

void SwipeScreen::Turn(float degrees) {
    SceneObject* target = _targetTransform.Get();
    _currentDelta = 0;
    if (!target || target->IsDestroyPending()) return;
    if (PlaceablesSystem* controller = InstanceOf<PlaceablesSystem>(EngineOf(*this)))
        controller->Rotated = true;
    target->SetRotation(target->Rotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

}  // namespace boltsquad
