#pragma once
// Window events to engine input. The mapper turns SDL events into a neutral record of what
// happened (input writes, application notices, the window's own keys), so that the mapping is
// tested without a window; ApplyInput then writes the record into the engine's input.
//
// Positions are pixels of the drawable from the bottom left, at pixel centres. The mouse and
// the first touch drive the primary pointer, and every pointer write says which of the two it
// came from by its kind: Pointer, Press and Release are the mouse's, the Touch kinds a touch's.
// The echoes SDL makes of one device as the other (mouse events from touches, touches from the
// mouse) are dropped, so that the engine's input, and the input actions' mouse and touchscreen
// bindings above it, see one press once and from its own device. The game controller's events are
// GameController's (game_controller.h), which writes them into the same record.
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace boltsquad {

class InputSystem;

struct InputWrite {
    enum class Kind {
        Pointer,
        Press,
        Release,
        TouchBegin,
        TouchMove,
        TouchEnd,
        KeyDown,
        KeyUp,
        Axis,
        ReleaseAll,
        PadConnect,
        PadDisconnect,
        PadDown,
        PadUp,
        PadStick
    };
    Kind What = Kind::Pointer;
    glm::vec2 Position{0};  // or the controller's stick
    int Number = 0;         // mouse button (0 primary, 1 secondary, 2 middle), touch id or PadButton
    std::string Key;        // the engine's key name, the axis's, or the controller's name
    float Value = 0;        // an axis's value

    bool operator==(const InputWrite&) const = default;
};

enum class AppNotice { FocusLost, FocusGained, Paused, Resumed };

struct WindowEvents {
    std::vector<InputWrite> Input;
    std::vector<AppNotice> Notices;  // in the order they happened
    bool Quit = false;
    bool ToggleOverlay = false;         // F3
    bool Screenshot = false;            // F12
    std::optional<glm::ivec2> Resized;  // the window's new size in screen coordinates
};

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

// Writes the record's input into the engine's input system, in order.
void ApplyInput(const WindowEvents& events, InputSystem& input);

}  // namespace boltsquad
