/*
 * Starts scale punches on an object, either cutting the running one short or giving way to it.
 */
#include "combat/punch_scale.h"

#include "engine/core/scene_object.h"

namespace boltsquad {

void PunchScale::Start(SceneObject& obj) {
    _punchAnimation.Tween = PunchScaleTween(obj, _punchDirection, _punchDuration, _punchCount, _elasticy);
}

bool PunchScale::AnimatePunchWithReset(SceneObject& obj) {
    if (_punchAnimation.Tween) _punchAnimation.Tween->Kill();
    // The rest scale is zero until SetupDefaultScale has run, so that call must come first.
    obj.SetLocalScale(_defaultScale);
    Start(obj);
    return true;
}

bool PunchScale::AnimatePunch(SceneObject& obj) {
    if (Punching()) return false;
    Start(obj);
    return true;
}

}  // namespace boltsquad
