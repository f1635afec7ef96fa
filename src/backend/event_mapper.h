#pragma once
// SDL's window events to engine input. The mapper turns SDL events into the neutral record of
// what happened (window_events.h), so that the mapping is tested without a window.
//
// Positions are pixels of the drawable from the bottom left, at pixel centres. The mouse and
// the first touch drive the primary pointer, and every pointer write says which of the two it
// came from by its kind: Pointer, Press and Release are the mouse's, the Touch kinds a touch's.
// The echoes SDL makes of one device as the other (mouse events from touches, touches from the
// mouse) are dropped, so that the engine's input, and the input actions' mouse and touchscreen
// bindings above it, see one press once and from its own device. The game controller's events are
// GameController's (game_controller.h), which writes them into the same record.
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "backend/window_events.h"

namespace boltsquad {

class EventMapper {
public:
    // The window's size in screen coordinates and its drawable's in pixels (they differ on
    // high-density displays).
    void SetSizes(glm::ivec2 window, glm::ivec2 drawable);
    void Map(const SDL_Event& event, WindowEvents& out);

    // The engine's name of a key, or empty for keys the engine does not know.
    static std::string KeyName(SDL_Keycode key);

private:
    // Close, focus, minimise and restore, and size changes.
    void MapWindowEvent(const SDL_WindowEvent& event, WindowEvents& out);
    glm::vec2 FromWindow(float x, float y) const;
    glm::vec2 FromTouch(float x, float y) const;

    glm::ivec2 _window{1};
    glm::ivec2 _drawable{1};
    bool _minimised = false;
};

}  // namespace boltsquad
