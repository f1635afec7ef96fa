/*
 * Turns SDL's controller events into input writes for the window's record, and plays haptics as
 * rumble on the one controller held open. Map is the way in: it opens a controller through
 * OpenFirst when none is held, uses IsOurs to drop the events of other devices, and translates
 * buttons and the left stick with ButtonOf and AxisValue. The open handle and the last reported
 * stick position are the state kept between events. Play works on the same handle and does nothing
 * while it is null.
 */
#include "backend/game_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace boltsquad {

GameController::GameController(Engine& engine) : _engine(engine) {
    // The sink captures `this`, so it must not outlive the object; the destructor takes it away
    // before closing the controller.
    Haptics::SetSink(_engine, [this](HapticKind kind) { Play(kind); });
}

GameController::~GameController() {
    Haptics::SetSink(_engine, nullptr);
    if (_controller) SDL_GameControllerClose(_controller);
}

std::optional<PadButton> GameController::ButtonOf(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
        default: return std::nullopt;
    }
}

// A raw -32768 would come out just below -1, hence the clamp. The dead zone cuts without
// rescaling: 4915 falls just short of 0.15 and reads as 0, while 4916 passes as about 0.15.
float GameController::AxisValue(Sint16 raw) {
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::abs(value) < DeadZone ? 0.0f : value;
}

// Compares instance ids, which removal, button and axis events carry. The added event carries a
// device index instead, so Map hands that one to OpenFirst.
bool GameController::IsOurs(SDL_JoystickID which) const {
    return _controller && which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_controller));
}

void GameController::OpenFirst(WindowEvents& out, int index) {
    // With an index given, the loop ends after the first game controller it tries, opened or not;
    // without one it goes on until a controller opens.
    for (int i = index >= 0 ? index : 0; i < SDL_NumJoysticks() && !_controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        _controller = SDL_GameControllerOpen(i);
        if (index >= 0) break;
    }
    if (!_controller) return;
    const char* name = SDL_GameControllerName(_controller);
    _stick = glm::vec2(0);
    out.Input.push_back(InputWrite{InputWrite::Kind::PadConnect, {}, 0, name ? name : "", 0});
}

void GameController::Map(const SDL_Event& event, WindowEvents& out) {
    using K = InputWrite::Kind;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (!_controller) OpenFirst(out, event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (!IsOurs(event.cdevice.which)) break;
            SDL_GameControllerClose(_controller);
            _controller = nullptr;
            out.Input.push_back(InputWrite{K::PadDisconnect, {}, 0, {}, 0});
            // The handle is already null here, which OpenFirst's loop needs, and the disconnect is
            // recorded ahead of the next controller's connect.
            OpenFirst(out);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!IsOurs(event.cbutton.which)) break;
            const std::optional<PadButton> button = ButtonOf(event.cbutton.button);
            if (!button) break;
            out.Input.push_back(InputWrite{event.type == SDL_CONTROLLERBUTTONDOWN ? K::PadDown : K::PadUp,
                                           {},
                                           static_cast<int>(*button),
                                           {},
                                           0});
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (!IsOurs(event.caxis.which)) break;
            glm::vec2 stick = _stick;
            // The stick's y grows downwards.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = AxisValue(event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = -AxisValue(event.caxis.value);
            else break;
            // Jitter inside the dead zone maps to the same value and adds no event.
            if (stick == _stick) break;
            _stick = stick;
            out.Input.push_back(InputWrite{K::PadStick, stick, 0, {}, 0});
            break;
        }
        default: break;
    }
}

void GameController::Play(HapticKind kind) {
    if (!_controller) return;
    // A vibration is a short strong buzz on both motors; a selection tick a faint click on the light one.
    if (kind == HapticKind::Vibrate) SDL_GameControllerRumble(_controller, 0xB000, 0xD000, 150);
    else SDL_GameControllerRumble(_controller, 0, 0x4000, 30);
}

}  // namespace boltsquad
