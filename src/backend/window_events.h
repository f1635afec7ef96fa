#pragma once
// What a window's events amount to, on any platform: input writes, application notices and the
// window's own keys. A platform layer (SDL on the desktop, the page's events in the browser)
// fills the record; ApplyInput then writes it into the engine's input.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace boltsquad {

class Engine;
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

// Writes the record's input into the engine's input system, in order.
void ApplyInput(const WindowEvents& events, InputSystem& input);
// Tells the engine the record's notices, in order: focus as it changes, and pause or resume
// where they change `paused` (whether the game is in the background).
void DeliverNotices(const WindowEvents& events, Engine& engine, bool& paused);

}  // namespace boltsquad
