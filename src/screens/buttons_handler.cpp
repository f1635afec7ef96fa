/*
 * Decides whether a click of an animated button counts, then runs its animation callback, sound
 * and accepted event in an order set by the button's role. The two ClickHandler methods translate
 * their own key enum into a role and pass it to the shared Handle. Handle checks and sets the
 * per-button blocks, and delayed routines on this component lift them again. Since a callback can
 * change the scene, the button is reached through a handle once a callback has run.
 */
#include "screens/buttons_handler.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "core/component_extensions.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "screens/pointer_button.h"

namespace boltsquad {

namespace {

// How far in front of the camera the toggles' burst shows.
constexpr float BurstDepth = 5;

// A template because the two button families have separate key enums that share these names;
// vibrationOnOff is tested in ButtonsHandler alone.
template <class Key>
bool IsToggle(Key key) {
    return key == Key::soundOnOff || key == Key::musicOnOff;
}

}  // namespace

void ButtonsHandlerBase::SetParticleSystem(ParticleEffect* effect) {
    // The handle is typed Component because the header only forward-declares ParticleEffect; the
    // static_cast back in ParticleSystem holds as this setter stores nothing but a ParticleEffect.
    _particleSystem = effect ? static_cast<Component*>(effect) : nullptr;
}

ParticleEffect* ButtonsHandlerBase::ParticleSystem() const {
    return static_cast<ParticleEffect*>(_particleSystem.Get());
}

void ButtonsHandlerBase::SetDelayForClick(float seconds) {
    _isClicked = true;
    StartRoutine(ComponentExtensions::DoAfterUnscaledSeconds(
        *this, [this] { _isClicked = false; }, seconds, "ButtonsHandler"));
}

bool ButtonsHandlerBase::IsClicked() const {
    return _isClicked || std::any_of(_blocked.begin(), _blocked.end(), [](const auto& b) { return bool(b); });
}

bool ButtonsHandlerBase::Blocked(const PointerButtonBase& button) const {
    return _isClicked ||
           std::any_of(_blocked.begin(), _blocked.end(), [&](const auto& b) { return b.Get() == &button; });
}

// Blocks count unscaled time: a block started while the game is paused (time scale 0) must end.
void ButtonsHandlerBase::Block(PointerButtonBase& button) {
    // Handles that no longer lead to a button are dropped first, so the list does not collect
    // them.
    std::erase_if(_blocked, [](const auto& b) { return !b; });
    _blocked.emplace_back(&button);
    const boltsquad::Handle<PointerButtonBase> blocked(button);
    StartRoutine(ComponentExtensions::DoAfterUnscaledSeconds(
        *this,
        [this, blocked] {
            // The entry may be gone by now, since a later Block clears handles without a button;
            // one match is erased per routine, as each Block adds one entry.
            auto it = std::find(_blocked.begin(), _blocked.end(), blocked);
            if (it != _blocked.end()) _blocked.erase(it);
        },
        ClickBlockSeconds, "ButtonsHandler"));
}

void ButtonsHandlerBase::Burst(const PointerEventData& click) {
    ParticleEffect* effect = ParticleSystem();
    Camera* camera = Camera::Main(EngineOf(*this));
    // Without an effect or a main camera the click simply goes on without particles.
    if (!effect || !camera) return;
    effect->Object().SetPosition(camera->ScreenToWorldPoint(glm::vec3(click.Position, BurstDepth)));
    // Stopped before it is played, so that a burst left over from a quick earlier click starts
    // again at the new position.
    effect->Stop(true, true);
    effect->Play();
}

void ButtonsHandlerBase::Handle(PointerButtonBase& button, Role role, const PointerEventData& click,
                                const std::function<void()>& callback) {
    // Taken before any callback runs, because a callback may destroy the button; from then on only
    // this handle is used, and it is tested each time.
    const boltsquad::Handle<PointerButtonBase> kept(button);
    if (role == Role::Toggle) {
        callback();
        Burst(click);
        if (kept) kept->OnAccepted().Invoke();
        // After the switch: a toggle that turns the sound on is heard, one that turns it off not.
        Audio::PlayEffect(EngineOf(*this), Sounds::Click);
        // A toggle acts on every click, so it blocks nothing: the next button pressed acts.
        return;
    }
    if (Blocked(button)) return;
    // The block is set before the callback and the binding, so a click they raise on the same
    // button is already refused.
    Block(button);
    Audio::PlayEffect(EngineOf(*this), Sounds::Click);
    switch (role) {
        case Role::GoHome:
            callback();
            if (kept) AfterGoHome(*kept);
            break;
        case Role::Tap:
            callback();
            if (OnTap) OnTap();
            break;
        // Toggle has returned above and is listed only to complete the switch. Other skips the
        // callback, so its button does not animate, yet its binding below still runs.
        case Role::Toggle:
        case Role::Other: break;
    }
    // Comes after AfterGoHome, so a goHome button of the paint-stage family is already inactive
    // when its binding runs.
    if (kept) kept->OnAccepted().Invoke();
}

ButtonsHandler* ButtonsHandler::Instance(Engine& engine) { return InstanceOf<ButtonsHandler>(engine); }

void ButtonsHandler::OnCreate() { RegisterSingleInstance(*this); }

void ButtonsHandler::ClickHandler(PointerButton& button, const PointerEventData& click,
                                  const std::function<void()>& callback) {
    const PointerKey key = button.GetPointerKey();
    Role role = Role::Other;
    if (IsToggle(key) || key == PointerKey::vibrationOnOff) role = Role::Toggle;
    else if (key == PointerKey::Tap) role = Role::Tap;
    else if (key == PointerKey::goHome) role = Role::GoHome;
    Handle(button, role, click, callback);
}

ButtonsHandler_PaintStage* ButtonsHandler_PaintStage::Instance(Engine& engine) {
    return InstanceOf<ButtonsHandler_PaintStage>(engine);
}

void ButtonsHandler_PaintStage::OnCreate() { RegisterSingleInstance(*this); }

void ButtonsHandler_PaintStage::ClickHandler(PointerButton_PaintStage& button, const PointerEventData& click,
                                             const std::function<void()>& callback) {
    const PointerKey_Paint key = button.GetPointerKey();
    Role role = Role::Other;
    if (IsToggle(key)) role = Role::Toggle;
    else if (key == PointerKey_Paint::Tap) role = Role::Tap;
    else if (key == PointerKey_Paint::goHome) role = Role::GoHome;
    Handle(button, role, click, callback);
}

void ButtonsHandler_PaintStage::AfterGoHome(PointerButtonBase& button) { button.Object().SetActive(false); }

}  // namespace boltsquad
