#pragma once
// The click dispatchers of the animated buttons (pointer_button.h): the one place their clicks
// go through. The sound, music and vibration toggles animate, burst particles at the pointer and
// run their binding on every click, even during a block, and block nothing; any other accepted
// click blocks further clicks of its button for 0.4 s of unscaled time, so that one press (or a
// double tap) does not act twice, while a different button pressed meanwhile acts, and so that the
// buttons of a paused game unblock too. SetDelayForClick blocks every button. Tap buttons animate
// and raise OnTap, goHome buttons animate (and in the paint-stage family hide themselves); the
// other keys only start their block. The button's binding (PointerButtonBase::OnAccepted) runs for
// every accepted click, so a double click on a purchase buys once. Every click that animates or is
// accepted plays the click sound.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace boltsquad {

class ParticleEffect;
class PointerButton;
class PointerButton_PaintStage;
class PointerButtonBase;
struct PointerEventData;

// The design both dispatchers share; each registers as its own family's single instance.
class ButtonsHandlerBase : public Component {
public:
    // Blocks last this long in real seconds, so a paused game (a time scale of 0) does not keep
    // the buttons of its pause panel blocked.
    static constexpr float ClickBlockSeconds = 0.4f;

    // Run after every accepted click of a Tap button; does nothing by default.
    std::function<void()> OnTap = [] {};

    // Blocks every button's clicks now and unblocks them `seconds` of unscaled time later (any
    // clear scheduled this way unblocks).
    void SetDelayForClick(float seconds);
    // Whether a block is on, of every button or of one.
    bool IsClicked() const;

    void SetParticleSystem(ParticleEffect* effect);
    ParticleEffect* ParticleSystem() const;

protected:
    ButtonsHandlerBase() = default;
    ButtonsHandlerBase(const ButtonsHandlerBase&) = default;

    enum class Role { Tap, GoHome, Toggle, Other };
    // One click: `callback` is the button's click animation.
    void Handle(PointerButtonBase& button, Role role, const PointerEventData& click,
                const std::function<void()>& callback);
    // After an accepted goHome click (the paint-stage family hides the button).
    virtual void AfterGoHome(PointerButtonBase&) {}

private:
    void Burst(const PointerEventData& click);
    bool Blocked(const PointerButtonBase& button) const;
    // Blocks the button's clicks for ClickBlockSeconds.
    void Block(PointerButtonBase& button);

    boltsquad::Handle<Component> _particleSystem;                // a ParticleEffect
    bool _isClicked = false;                                     // every button is blocked
    std::vector<boltsquad::Handle<PointerButtonBase>> _blocked;  // buttons blocked by their own click
};

class ButtonsHandler : public ComponentOf<ButtonsHandler, ButtonsHandlerBase> {
public:
    static ButtonsHandler* Instance(Engine& engine);
    void OnCreate() override;

    void ClickHandler(PointerButton& button, const PointerEventData& click,
                      const std::function<void()>& callback);
};

class ButtonsHandler_PaintStage : public ComponentOf<ButtonsHandler_PaintStage, ButtonsHandlerBase> {
public:
    static ButtonsHandler_PaintStage* Instance(Engine& engine);
    void OnCreate() override;

    void ClickHandler(PointerButton_PaintStage& button, const PointerEventData& click,
                      const std::function<void()>& callback);

protected:
    void AfterGoHome(PointerButtonBase& button) override;
};

}  // namespace boltsquad
