/*
 * Animates a button's scale with coroutines and sends its clicks to the dispatcher of its family.
 * The endless pulse and the click animations keep separate offsets, _pulse and _click, which
 * Change adds to the start scale, so both can run at once. The start scale and the speeds have to
 * be prepared before any step, so the animation routines call SetUpAnimations first. A click goes
 * from OnPointerClick to ClickHandler, which calls back into PlaySelectedAnimation if the click is
 * to animate.
 */
#include "screens/pointer_button.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui_rect.h"
#include "screens/buttons_handler.h"

namespace boltsquad {

void PointerButtonBase::OnEnable() {
    // Starts a pulse that was asked for while the button was inactive; the flag is then cleared,
    // so one request starts one routine.
    if (_playWhenEnabled) StartRoutine(ReScaling());
    _playWhenEnabled = false;
}

void PointerButtonBase::OnFirstFrame() {
    SetUpAnimations();
    if (_playOnStart && _infiniteAnimationState != ButtonInfiniteAnimationState::disable)
        PlayInfiniteAnimation(_infiniteAnimationState);
}

void PointerButtonBase::SetUpAnimations() {
    // A second pass would divide the speeds by 100 again and could take a scale in mid-animation
    // for the start scale. A speed of 150 becomes 1.5 start scales per second.
    if (_animationsSetUp) return;
    _animationsSetUp = true;
    _animationSpeed /= 100;
    _infiniteAnimationSpeed /= 100;
    _startScale = Object().LocalScale();
}

void PointerButtonBase::PlayInfiniteAnimation() { PlayInfiniteAnimation(_infiniteAnimationState); }

void PointerButtonBase::PlayInfiniteAnimation(ButtonInfiniteAnimationState state) {
    // Ends a pulse already running, so that two routines never step _pulse together; a click
    // animation under way stops too.
    StopAllRoutines();
    if (state != ButtonInfiniteAnimationState::rescaling) return;
    if (Object().ActiveInHierarchy()) StartRoutine(ReScaling());
    else _playWhenEnabled = true;
}

void PointerButtonBase::PlayInfiniteAnimationWhenEnabled() { _playWhenEnabled = true; }

void PointerButtonBase::PlaySelectedAnimation() {
    if (!Object().ActiveInHierarchy()) return;
    switch (_animationState) {
        case ButtonAnimationState::rescalingDownUp: StartRoutine(ReScalingDownUp()); return;
        case ButtonAnimationState::rescalingUpDown: StartRoutine(ReScalingUpDown()); return;
        case ButtonAnimationState::scalingUp:
            // The flag lets a one-way scaling run once until SetDefaultScale clears it. Otherwise
            // each further click would push the scale at least one more step.
            if (!_isScaled) {
                _isScaled = true;
                StartRoutine(ScalingUp());
            }
            return;
        case ButtonAnimationState::scalingDown:
            if (!_isScaled) {
                _isScaled = true;
                StartRoutine(ScalingDown());
            }
            return;
        case ButtonAnimationState::disable: return;
    }
}

void PointerButtonBase::SetDefaultScale() {
    // Needed when no animation has run yet: the start scale restored below would otherwise never
    // have been read from the object.
    SetUpAnimations();
    StopAllRoutines();
    _isScaled = false;
    _pulse = _click = 0;
    Object().SetLocalScale(_startScale);
}

void PointerButtonBase::PlayAnimationScalingUp() {
    if (Object().ActiveInHierarchy()) StartRoutine(ScalingUp());
    else _playWhenEnabled = true;
}

float PointerButtonBase::StepSize(float speed) const {
    // A frame without scaled time (a paused game) still animates the interface.
    float dt = Time::DeltaTime(EngineOf(*this));
    if (dt <= 0) dt = Time::UnscaledDeltaTime(EngineOf(*this));
    // The step is in units of scale: a start scale of 2, a speed of 1.5 and a frame of 0.02 s give
    // 0.06.
    return _startScale.x * speed * dt;
}

// The share is _pulse or _click. Width and height are rebuilt from the start scale and both
// offsets, not from the current scale, so neither animation overwrites the other; z stays as it
// is.
void PointerButtonBase::Change(float& share, float d) {
    share += d;
    const glm::vec3 s = Object().LocalScale();
    Object().SetLocalScale({_startScale.x + _pulse + _click, _startScale.y + _pulse + _click, s.z});
}

Routine PointerButtonBase::ReScaling() {
    SetUpAnimations();
    const float s = _startScale.x;
    bool shrinking = true;
    for (;;) {
        const float d = StepSize(_infiniteAnimationSpeed);
        if (shrinking) {
            Change(_pulse, -d);
            // The range holds factors of the start scale: with 0.9 and 1.1 and a start scale of 1,
            // the pulse turns at 0.9 and at 1.1. The test follows the step, so the scale may pass
            // the bound by part of a step.
            if (s + _pulse <= s * _infiniteScaleRange.x) shrinking = false;
        } else {
            Change(_pulse, d);
            if (s + _pulse >= s * _infiniteScaleRange.y) shrinking = true;
        }
        co_await NextFrame{};
    }
}

Routine PointerButtonBase::ReScalingDownUp() { return Bounce(/*growFirst=*/false); }

Routine PointerButtonBase::ReScalingUpDown() { return Bounce(/*growFirst=*/true); }

Routine PointerButtonBase::Bounce(bool growFirst) {
    SetUpAnimations();
    const float s = _startScale.x;
    // Away from the start scale to the bound on that side, then back to the start scale.
    const float sign = growFirst ? 1.0f : -1.0f;
    const float bound = s * (growFirst ? _scaleRange.y : _scaleRange.x);
    // One step a frame; the step that reaches the bound (or the start scale) is the last of its leg.
    for (bool reached = false; !reached;) {
        Change(_click, sign * StepSize(_animationSpeed));
        // The sign lets one test serve both directions: from a start scale of 1, growing to 1.2
        // ends once _click reaches 0.2, and shrinking to 0.8 once it reaches -0.2.
        reached = sign * (s + _click - bound) >= 0;
        co_await NextFrame{};
    }
    for (bool reached = false; !reached;) {
        Change(_click, -sign * StepSize(_animationSpeed));
        // The way back ends when _click returns to zero or crosses it, from whichever side it
        // came.
        reached = sign * -_click >= 0;
        co_await NextFrame{};
    }
}

Routine PointerButtonBase::ScalingUp() {
    SetUpAnimations();
    const float s = _startScale.x;
    // Takes at least one step, even at the bound. The offset stays in _click afterwards, as this
    // routine has no way back.
    do {
        Change(_click, StepSize(_animationSpeed));
        co_await NextFrame{};
    } while (s + _click < s * _scaleRange.y);
}

Routine PointerButtonBase::ScalingDown() {
    SetUpAnimations();
    const float s = _startScale.x;
    // The mirror of ScalingUp: with a start scale of 1 and a lower factor of 0.8, it steps on
    // while the scale is above 0.8.
    do {
        Change(_click, -StepSize(_animationSpeed));
        co_await NextFrame{};
    } while (s + _click > s * _scaleRange.x);
}

PointerEventData PointerButtonBase::CodeClick() const {
    PointerEventData data;
    // A button without a UiRect keeps the position that PointerEventData starts with. Button 0 is
    // set below because OnPointerClick ignores any other.
    if (auto* rect = GetComponent<UiRect>()) data.Position = rect->ScreenRect().Center();
    data.PressPosition = data.Position;
    data.Button = 0;
    return data;
}

void PointerButton::OnPointerClick() { OnPointerClick(CodeClick()); }

void PointerButton::OnPointerClick(const PointerEventData& data) {
    ButtonsHandler* handler = ButtonsHandler::Instance(EngineOf(*this));
    if (!handler) {
        Log::Info("ButtonsHandlerBase.InstanceBase = null");
        return;
    }
    if (data.Button != 0) return;
    // The dispatcher decides whether the callback runs, so a blocked click leaves the button
    // still. The lambda holds a handle, which is tested before use in case the button is gone.
    handler->ClickHandler(*this, data, [self = boltsquad::Handle<PointerButton>(*this)] {
        if (self) self->PlaySelectedAnimation();
    });
}

void PointerButton_PaintStage::OnPointerClick() { OnPointerClick(CodeClick()); }

void PointerButton_PaintStage::OnPointerClick(const PointerEventData& data) {
    ButtonsHandler_PaintStage* handler = ButtonsHandler_PaintStage::Instance(EngineOf(*this));
    if (!handler) {
        Log::Info("ButtonsHandler.Instance = null");
        return;
    }
    if (data.Button != 0) return;
    // The paint-stage dispatcher keeps its own blocks, so a delay set on one family does not hold
    // up the other.
    handler->ClickHandler(*this, data, [self = boltsquad::Handle<PointerButton_PaintStage>(*this)] {
        if (self) self->PlaySelectedAnimation();
    });
}

}  // namespace boltsquad
