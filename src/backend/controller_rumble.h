#pragma once
// Haptics on a game controller: the engine's recorded haptic requests become rumble on the
// first attached controller that has it; without one they do nothing.
#include <SDL.h>

#include "engine/core/haptics.h"

namespace boltsquad {

class ControllerRumble {
public:
    // Becomes `engine`'s haptics sink.
    explicit ControllerRumble(Engine& engine);
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // Controllers come and go with these events.
    void Handle(const SDL_Event& event);
    void Play(HapticKind kind);
    bool HasController() const { return _controller != nullptr; }

private:
    void OpenFirst();
    Engine& _engine;
    SDL_GameController* _controller = nullptr;
};

}  // namespace boltsquad
