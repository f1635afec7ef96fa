#pragma once
// The shop's rotation control: vertical swipes over it, or the up and down arrow keys (and a
// controller's d-pad, which the keyboard's focus then leaves to it), turn the
// object being placed by 45 degrees about its own vertical axis. A swipe gathers its vertical
// movement in one direction and turns once per 150 pixels; a change of direction discards what
// was gathered the other way. An upward swipe turns by +45 degrees, the up arrow by -45 (the down
// arrow by +45; with both in one frame the up arrow wins). Nothing turns without a target, or
// once the target is gone; the placement controller sets the target when it fixes an object and
// clears it when the object is confirmed or removed.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_element.h"
#include "squad/placeables_system.h"

namespace boltsquad {

class SwipeScreen : public ComponentOf<SwipeScreen>, public PointerEventReceiver, public IRotationControl {
public:
    static constexpr float TurnDistance = 150;  // pixels of swipe per turn
    static constexpr float TurnAngle = 45;      // degrees

    std::uint32_t ReceivedPointerEvents() const override { return BeginDragEvent | DragEvent | EndDragEvent; }

    void SetTargetTransform(SceneObject& target) override { _targetTransform = &target; }
    void ClearTarget() override { _targetTransform.Reset(); }
    SceneObject* Target() const { return _targetTransform.Get(); }
    bool IsOnDrag() const { return _isOnDrag; }
    float CurrentDelta() const { return _currentDelta; }
    bool IsUpping() const { return _isUpping; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    // Key turning.
    void OnFrame() override;
    void OnDisable() override;

    // One vertical movement of a drag, in pixels (positive upwards).
    void Swipe(float dy);

private:
    void Turn(float degrees);

    Handle<SceneObject> _targetTransform;
    bool _isOnDrag = false;
    float _currentDelta = 0;
    bool _isUpping = true;
};

}  // namespace boltsquad
