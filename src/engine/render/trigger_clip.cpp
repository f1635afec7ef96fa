/*
 * Multiplies its object's local scale by a curve over time, starting whenever the animator's
 * record shows more calls of the trigger than were seen before.
 */
#include "engine/render/trigger_clip.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

float TriggerClip::Length() const { return Scale.KeyCount() > 0 ? Scale.Keys().back().Time : 0; }

Animator* TriggerClip::SourceAnimator() const { return Source ? Source.Get() : GetComponent<Animator>(); }

void TriggerClip::OnFirstFrame() {
    // Calls already recorded by the first frame count as seen, so they start nothing.
    if (const Animator* animator = SourceAnimator())
        _seen = animator->CountCalls(AnimatorCall::SetTrigger, Trigger);
}

void TriggerClip::Apply(float factor) { Object().SetLocalScale(_base * factor); }

void TriggerClip::OnFrame() {
    if (const Animator* animator = SourceAnimator()) {
        const int count = animator->CountCalls(AnimatorCall::SetTrigger, Trigger);
        // A record cleared meanwhile starts the count again.
        if (count < _seen) _seen = 0;
        // Several new calls in one frame start one playback: a count going from 1 to 3 plays once.
        if (count > _seen) {
            _seen = count;
            // A restart in mid-clip keeps the old base; reading the scale then would take in the
            // curve's current factor and compound it.
            if (!_playing) _base = Object().LocalScale();
            _playing = true;
            _elapsed = 0;
            Apply(Scale.Evaluate(0));
            return;
        }
    }
    if (!_playing) return;
    Engine* engine = Object().Store().Owner();
    _elapsed += engine ? engine->Time().DeltaTime : 0;
    if (_elapsed >= Length()) {
        _playing = false;
        Apply(Scale.Evaluate(Length()));
        return;
    }
    Apply(Scale.Evaluate(_elapsed));
}

void TriggerClip::OnDisable() {
    // A clip cut short leaves its object as it would have ended.
    if (!_playing) return;
    _playing = false;
    Apply(Scale.Evaluate(Length()));
}

}  // namespace boltsquad
