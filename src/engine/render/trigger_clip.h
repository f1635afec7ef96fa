#pragma once
// A short clip that answers an animator trigger in the scene: each time the trigger is set on
// its animator, the clip scales its object by `Scale` over the clip's time (the last key's time)
// from the scale it had when the clip began, and ends on that scale times the curve's last value.
// A trigger set while the clip plays starts it again from the same base scale.
//
// The clips of the game's pictures live here (a piece that hides when it is dropped in a wrong
// spot and grows back as it glides home), so that what the animator is told shows in the window
// and in headless play alike. The trigger is read from the animator's record of calls, never reset.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/animator.h"
#include "engine/render/curve.h"

namespace boltsquad {

class TriggerClip : public ComponentOf<TriggerClip> {
public:
    TriggerClip() = default;
    TriggerClip(std::string trigger, Curve scale) : Trigger(std::move(trigger)), Scale(std::move(scale)) {}

    std::string Trigger;
    // The factor on the base scale over seconds since the clip began.
    Curve Scale = Curve::Constant(1);
    // The animator whose trigger starts the clip: the one on this object when none is set.
    Handle<Animator> Source;

    bool Playing() const { return _playing; }
    float Elapsed() const { return _elapsed; }
    float Length() const;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    Animator* SourceAnimator() const;
    void Apply(float factor);

    int _seen = 0;  // triggers counted so far
    bool _playing = false;
    float _elapsed = 0;
    glm::vec3 _base{1};
};

}  // namespace boltsquad
