#pragma once
// Animated screen buttons. PointerButtonBase holds the animation settings and the
// frame-stepped scale animations: an endless gentle pulse that draws the eye, and a short
// animation played when the button is clicked. PointerButton and PointerButton_PaintStage carry
// a key naming their role and report each primary-button click to their dispatcher
// (buttons_handler.h) with an action that plays their own click animation; what the click does
// beyond that is bound in the scene (OnAccepted), and the dispatcher decides when it runs.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/enum_names.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_element.h"

namespace boltsquad {

// The click animation a button plays; the same values name the phase inside a running one.
enum class ButtonAnimationState : std::int32_t {
    disable = 0,          // no click animation; as a phase: finished
    rescalingDownUp = 1,  // shrink, then grow back
    rescalingUpDown = 2,  // grow, then shrink back
    scalingUp = 3,        // grow once and stay; as a phase: growing
    scalingDown = 4,      // shrink once and stay; as a phase: shrinking
};

enum class ButtonInfiniteAnimationState : std::int32_t {
    disable = 0,    // no pulse
    rescaling = 1,  // endless pulse
};

// The role of a PointerButton. vibrationOnOff is the vibration toggle, which behaves as the
// sound and music toggles do.
enum class PointerKey : std::int32_t {
    Tap = 0,
    goHome = 1,
    back = 2,
    settingOnOff = 3,
    present = 4,
    soundOnOff = 5,
    musicOnOff = 6,
    PP = 7,
    TU = 8,
    CU = 9,
    closeRate = 10,
    rate = 11,
    rateUsOn = 12,
    parentControlOff = 13,
    vibrationOnOff = 14,
};

// The role of a PointerButton_PaintStage (there is no 4).
enum class PointerKey_Paint : std::int32_t {
    Tap = 0,
    goHome = 1,
    back = 2,
    settingOnOff = 3,
    soundOnOff = 5,
    musicOnOff = 6,
};

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::ButtonAnimationState, {boltsquad::ButtonAnimationState::disable, "disable"},
                     {boltsquad::ButtonAnimationState::rescalingDownUp, "rescalingDownUp"},
                     {boltsquad::ButtonAnimationState::rescalingUpDown, "rescalingUpDown"},
                     {boltsquad::ButtonAnimationState::scalingUp, "scalingUp"},
                     {boltsquad::ButtonAnimationState::scalingDown, "scalingDown"});
BOLTSQUAD_ENUM_NAMES(boltsquad::ButtonInfiniteAnimationState,
                     {boltsquad::ButtonInfiniteAnimationState::disable, "disable"},
                     {boltsquad::ButtonInfiniteAnimationState::rescaling, "rescaling"});
BOLTSQUAD_ENUM_NAMES(boltsquad::PointerKey, {boltsquad::PointerKey::Tap, "Tap"},
                     {boltsquad::PointerKey::goHome, "goHome"}, {boltsquad::PointerKey::back, "back"},
                     {boltsquad::PointerKey::settingOnOff, "settingOnOff"},
                     {boltsquad::PointerKey::present, "present"},
                     {boltsquad::PointerKey::soundOnOff, "soundOnOff"},
                     {boltsquad::PointerKey::musicOnOff, "musicOnOff"}, {boltsquad::PointerKey::PP, "PP"},
                     {boltsquad::PointerKey::TU, "TU"}, {boltsquad::PointerKey::CU, "CU"},
                     {boltsquad::PointerKey::closeRate, "closeRate"}, {boltsquad::PointerKey::rate, "rate"},
                     {boltsquad::PointerKey::rateUsOn, "rateUsOn"},
                     {boltsquad::PointerKey::parentControlOff, "parentControlOff"},
                     {boltsquad::PointerKey::vibrationOnOff, "vibrationOnOff"});
BOLTSQUAD_ENUM_NAMES(boltsquad::PointerKey_Paint, {boltsquad::PointerKey_Paint::Tap, "Tap"},
                     {boltsquad::PointerKey_Paint::goHome, "goHome"},
                     {boltsquad::PointerKey_Paint::back, "back"},
                     {boltsquad::PointerKey_Paint::settingOnOff, "settingOnOff"},
                     {boltsquad::PointerKey_Paint::soundOnOff, "soundOnOff"},
                     {boltsquad::PointerKey_Paint::musicOnOff, "musicOnOff"});

namespace boltsquad {

class PointerButtonBase : public ComponentKind<PointerButtonBase>, public PointerEventReceiver {
public:
    // ---- Settings (the scene's values replace these)
    ButtonInfiniteAnimationState _infiniteAnimationState = ButtonInfiniteAnimationState::disable;
    glm::vec2 _infiniteScaleRange{0.95f, 1.05f};  // pulse bounds, as factors of the start scale
    float _infiniteAnimationSpeed = 10;           // hundredths of the start scale per second
    bool _playOnStart = true;
    bool _playWhenEnabled = false;
    ButtonAnimationState _animationState = ButtonAnimationState::disable;
    glm::vec2 _scaleRange{0.95f, 1.05f};   // click animation bounds, as factors of the start scale
    float _animationSpeed = 10;            // hundredths of the start scale per second
    glm::vec3 _startScale{1.2f, 1.2f, 1};  // replaced by the actual local scale on the first frame
    bool _isScaled = false;                // a one-way click animation has been played

    std::uint32_t ReceivedPointerEvents() const override { return PointerClickEvent; }

    void OnEnable() override;
    void OnFirstFrame() override;

    virtual void PlayInfiniteAnimation();
    // Stops every animation of this button; with `rescaling` starts the pulse now when the
    // button's object is active, else when it is next enabled.
    virtual void PlayInfiniteAnimation(ButtonInfiniteAnimationState state);
    virtual void PlayInfiniteAnimationWhenEnabled();
    // Clicks the button from code, as the primary pointer button would.
    virtual void OnPointerClick() = 0;
    void OnPointerClick(const PointerEventData& data) override = 0;
    // Plays the click animation chosen by _animationState, while the button's object is active.
    virtual void PlaySelectedAnimation();
    // Stops every animation, clears _isScaled and puts the start scale back.
    virtual void SetDefaultScale();
    virtual void PlayAnimationScalingUp();

    // What the click does beyond its animation, run by the dispatcher when it accepts the click.
    ClickHandlers& OnAccepted() { return _onAccepted; }

protected:
    PointerButtonBase() = default;
    PointerButtonBase(const PointerButtonBase&) = default;

    virtual Routine ReScaling();
    virtual Routine ReScalingDownUp();
    virtual Routine ReScalingUpDown();
    virtual Routine ScalingUp();
    virtual Routine ScalingDown();

    // Shrink to the lower bound and back to the start scale, or grow to the upper one and back.
    Routine Bounce(bool growFirst);

    // Where a click made by code lands: the middle of the button on screen.
    PointerEventData CodeClick() const;

private:
    // The first-frame set-up (speeds in shares of the start scale, the start scale taken), done
    // once, by the first frame or by an animation asked for before it.
    void SetUpAnimations();
    // One frame's step: the start scale times `speed` times this frame's time, so an animation
    // keeps its pace whatever the frame it starts in.
    float StepSize(float speed) const;
    // Adds `d` to one animation's share of the scale and shows the sum. The pulse and the click
    // animation each keep their own share and test their bounds on it, so that running together
    // neither undoes the other's steps.
    void Change(float& share, float d);

    ClickHandlers _onAccepted;
    bool _animationsSetUp = false;
    float _pulse = 0;  // the pulse's share of the scale (x and y), beyond the start scale
    float _click = 0;  // the click animation's
};

class PointerButton : public ComponentOf<PointerButton, PointerButtonBase> {
public:
    PointerButton() = default;
    explicit PointerButton(PointerKey key) : _pointerKey(key) {}

    PointerKey GetPointerKey() const { return _pointerKey; }
    void Init(PointerKey key) { _pointerKey = key; }

    void OnPointerClick() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    PointerKey _pointerKey = PointerKey::Tap;
};

class PointerButton_PaintStage : public ComponentOf<PointerButton_PaintStage, PointerButtonBase> {
public:
    PointerButton_PaintStage() = default;
    explicit PointerButton_PaintStage(PointerKey_Paint key) : _pointerKey(key) {}

    PointerKey_Paint GetPointerKey() const { return _pointerKey; }
    void Init(PointerKey_Paint key) { _pointerKey = key; }

    void OnPointerClick() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    PointerKey_Paint _pointerKey = PointerKey_Paint::Tap;
};

}  // namespace boltsquad
