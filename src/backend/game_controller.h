#pragma once
// The game controller in the window, through SDL's game-controller API. The first controller
// attached is the game's: its plugging in and out (SDL announces the ones attached at start as
// well), its buttons and its left stick (each way past a small dead zone, up positive) become the
// engine's controller input (engine/input/input.h) in the window's record of events, and the
// engine's haptics become its rumble. When it goes, the next one attached takes its place; the
// events of the others are not the game's.
#include <optional>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "backend/event_mapper.h"
#include "engine/core/haptics.h"
#include "engine/input/gamepad.h"

namespace boltsquad {

class GameController {
public:
    // Becomes `engine`'s haptics sink.
    explicit GameController(Engine& engine);
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // The controller's part of one SDL event, written into `out`.
    void Map(const SDL_Event& event, WindowEvents& out);
    void Play(HapticKind kind);
    bool HasController() const { return _controller != nullptr; }

    // The engine's button for SDL's, or none for those the engine has no name for.
    static std::optional<PadButton> ButtonOf(int sdlButton);
    // A stick axis's value in -1..1, nothing inside the dead zone.
    static float AxisValue(Sint16 raw);
    static constexpr float DeadZone = 0.15f;

private:
    // Opens the first attached controller (or the one at `index`), saying so in `out`.
    void OpenFirst(WindowEvents& out, int index = -1);
    bool IsOurs(SDL_JoystickID which) const;

    Engine& _engine;
    SDL_GameController* _controller = nullptr;
    glm::vec2 _stick{0};
};

}  // namespace boltsquad
