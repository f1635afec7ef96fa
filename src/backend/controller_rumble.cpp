/*
 * Keeps at most one game controller open and plays the engine's haptic requests on it. The first
 * one that opens is used until its removal event arrives, and then the search runs again.
 */
#include "backend/controller_rumble.h"

#include <string>

#include "engine/core/log.h"

namespace boltsquad {

ControllerRumble::ControllerRumble(Engine& engine) : _engine(engine) {
    OpenFirst();
    // The sink captures `this`, so the destructor has to clear it before the object goes.
    Haptics::SetSink(_engine, [this](HapticKind kind) { Play(kind); });
}

ControllerRumble::~ControllerRumble() {
    Haptics::SetSink(_engine, nullptr);
    if (_controller) SDL_GameControllerClose(_controller);
}

void ControllerRumble::OpenFirst() {
    // A controller that fails to open is passed over and the next index is tried.
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        _controller = SDL_GameControllerOpen(i);
        if (_controller)
            Log::Info(std::string("backend: haptics go to the controller ") +
                      SDL_GameControllerName(_controller));
    }
}

void ControllerRumble::Handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && !_controller) OpenFirst();
    // Removal events carry an instance id, not a device index, so unplugging another controller
    // leaves this one open.
    if (event.type == SDL_CONTROLLERDEVICEREMOVED && _controller &&
        event.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_controller))) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
        OpenFirst();
    }
}

void ControllerRumble::Play(HapticKind kind) {
    if (!_controller) return;
    // A vibration is a short strong buzz on both motors; a selection tick a faint click on the light one.
    if (kind == HapticKind::Vibrate) SDL_GameControllerRumble(_controller, 0xB000, 0xD000, 150);
    else SDL_GameControllerRumble(_controller, 0, 0x4000, 30);
}

}  // namespace boltsquad
