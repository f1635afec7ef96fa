#pragma once
// The page's events to engine input, in the browser: what the page's mouse, touch, key, focus
// and visibility events amount to, as the neutral record of window_events.h. The web platform
// layer reads the events' fields and calls these; the mapping itself needs no browser, so it is
// tested natively.
//
// Positions arrive in CSS pixels from the canvas's top left and leave in pixels of the drawing
// buffer from its bottom left, the engine's screen (the two differ by the device's pixel ratio).
// The mouse and the first touch drive the primary pointer, as on the desktop; the page stops the
// mouse events a browser makes up from touches, so a touch is not seen twice.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "backend/window_events.h"

namespace boltsquad {

enum class TouchPhase { Begin, Move, End };

class PageInput {
public:
    // The canvas's size in CSS pixels and its drawing buffer's in pixels.
    void SetSizes(glm::vec2 css, glm::ivec2 drawable);
    glm::ivec2 Drawable() const { return _drawable; }

    void MouseMove(glm::vec2 css, WindowEvents& out) const;
    // `button` is the page's number: 0 main, 1 middle (the wheel), 2 secondary.
    void MouseButton(int button, bool down, glm::vec2 css, WindowEvents& out) const;
    void Touch(TouchPhase phase, long id, glm::vec2 css, WindowEvents& out) const;
    // `key` is the character or name the layout gives ("a", "ArrowUp"), `code` the physical
    // key ("KeyA", "ShiftLeft"). True when the game takes the key from the browser; keys the
    // engine does not know and the function keys but F3 (the frame figures) stay the browser's
    // as well (reloading, full screen, its tools).
    bool Key(std::string_view key, std::string_view code, bool down, bool repeat, WindowEvents& out) const;
    // The page hidden (another tab, the phone locked, the browser in the background) or shown.
    void Visibility(bool hidden, WindowEvents& out);
    void Focus(bool focused, WindowEvents& out) const;

    // The engine's name of a key, or empty for keys the engine does not know. Letters and digits
    // follow the layout, as the desktop's keys do; the other keys are named by their place.
    static std::string KeyName(std::string_view key, std::string_view code);
    glm::vec2 ToScreen(glm::vec2 css) const;

private:
    glm::vec2 _css{1};
    glm::ivec2 _drawable{1};
    bool _hidden = false;
};

}  // namespace boltsquad
