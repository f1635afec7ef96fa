#pragma once
// A scale wobble for a bot, kept as a record inside the bot that owns it (not a component).
#include <glm/vec3.hpp>

#include "engine/core/tween.h"

namespace boltsquad {

class SceneObject;

class PunchScale {
public:
    PunchScale() = default;
    PunchScale(glm::vec3 direction, float duration, int count = 10, float elasticity = 1)
        : _punchDirection(direction), _punchDuration(duration), _punchCount(count), _elasticy(elasticity) {}

    // The rest scale restored before each reset-first punch.
    void SetupDefaultScale(glm::vec3 defaultScale) { _defaultScale = defaultScale; }
    glm::vec3 DefaultScale() const { return _defaultScale; }

    // Stops the running punch where it is, snaps `obj` back to the rest scale and punches again.
    bool AnimatePunchWithReset(SceneObject& obj);
    // Punches only when no punch is running; true if it started one.
    bool AnimatePunch(SceneObject& obj);
    bool Punching() const { return _punchAnimation.Tween && _punchAnimation.Tween->Active(); }

private:
    void Start(SceneObject& obj);

    glm::vec3 _punchDirection{0.2f};
    float _punchDuration = 0.3f;
    int _punchCount = 10;
    float _elasticy = 1;
    glm::vec3 _defaultScale{0};
    // The running punch; it counts as running only while active, so a finished punch needs no
    // clearing. A copy of the owner (a template copy) starts without one.
    struct TweenSlot {
        TweenSlot() = default;
        TweenSlot(const TweenSlot&) {}
        TweenSlot& operator=(const TweenSlot&) { return *this; }
        TweenPtr Tween;
    };
    TweenSlot _punchAnimation;
};

}  // namespace boltsquad
