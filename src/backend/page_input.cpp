/*
 * Translates page events into entries appended to a WindowEvents record, which the caller owns.
 * Positions all pass through ToScreen, so SetSizes has to be kept up to date with the canvas for
 * them to be right. Keys pass through KeyName, and an empty name ends their handling. The hidden
 * flag is the one piece of state that events change; going hidden or losing focus also releases
 * all held input.
 */
#include "backend/page_input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include <glm/common.hpp>

namespace boltsquad {

void PageInput::SetSizes(glm::vec2 css, glm::ivec2 drawable) {
    // At least 1 each way, so that a canvas with no size yet does not make ToScreen divide by
    // zero.
    _css = glm::max(css, glm::vec2(1));
    _drawable = glm::max(drawable, glm::ivec2(1));
}

glm::vec2 PageInput::ToScreen(glm::vec2 css) const {
    const glm::vec2 ratio = glm::vec2(_drawable) / _css;
    // Positions outside the canvas stop at its edge. With 400 by 300 CSS pixels over an 800 by 600
    // buffer, (100, 50) becomes pixel (200, 100), and flipping y gives (200, 500).
    const glm::vec2 pixel = glm::clamp(css * ratio, glm::vec2(0), glm::vec2(_drawable));
    return {pixel.x, static_cast<float>(_drawable.y) - pixel.y};
}

void PageInput::MouseMove(glm::vec2 css, WindowEvents& out) const {
    out.Input.push_back({InputWrite::Kind::Pointer, ToScreen(css), 0, {}, 0});
}

void PageInput::MouseButton(int button, bool down, glm::vec2 css, WindowEvents& out) const {
    // The engine's numbers for the middle and secondary buttons are swapped from the page's.
    // Further buttons are dropped, without even a pointer move.
    const int engineButton = button == 0 ? 0 : button == 2 ? 1 : button == 1 ? 2 : -1;
    if (engineButton < 0) return;
    // The move goes first so that the press or release happens where the event did.
    MouseMove(css, out);
    out.Input.push_back(
        {down ? InputWrite::Kind::Press : InputWrite::Kind::Release, {}, engineButton, {}, 0});
}

void PageInput::Touch(TouchPhase phase, long id, glm::vec2 css, WindowEvents& out) const {
    const InputWrite::Kind kind = phase == TouchPhase::Begin ? InputWrite::Kind::TouchBegin
                                  : phase == TouchPhase::End ? InputWrite::Kind::TouchEnd
                                                             : InputWrite::Kind::TouchMove;
    // Keeping the low 31 bits makes the id a non-negative int: -1 becomes 2147483647. One finger's
    // events share the same result, so they still belong together.
    out.Input.push_back({kind, ToScreen(css), static_cast<int>(id & 0x7FFFFFFF), {}, 0});
}

// The character is tried before the place, so a key that types "a" is "A" even where `code` says
// "KeyQ".
std::string PageInput::KeyName(std::string_view key, std::string_view code) {
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
    // A letter or digit whose character a modifier changed ("!" for shift and 1) by its place.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && std::isupper(static_cast<unsigned char>(code[3])))
        return std::string(1, code[3]);
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && std::isdigit(static_cast<unsigned char>(code[5])))
        return std::string(1, code[5]);
    for (int number = 1; number <= 12; ++number)
        if (code == "F" + std::to_string(number)) return std::string(code);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> Named{{
        {"ArrowUp", "Up"},
        {"ArrowDown", "Down"},
        {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"},
        {"Space", "Space"},
        {"Escape", "Escape"},
        {"Enter", "Return"},
        {"NumpadEnter", "Return"},
        {"Tab", "Tab"},
        {"Backspace", "Backspace"},
        {"ShiftLeft", "LeftShift"},
        {"ShiftRight", "RightShift"},
        {"ControlLeft", "LeftControl"},
        {"ControlRight", "RightControl"},
        {"AltLeft", "LeftAlt"},
        {"AltRight", "RightAlt"},
    }};
    for (const auto& [place, name] : Named)
        if (place == code) return std::string(name);
    return {};
}

bool PageInput::Key(std::string_view key, std::string_view code, bool down, bool repeat,
                    WindowEvents& out) const {
    std::string name = KeyName(key, code);
    if (name.empty()) return false;
    // Function keys are the names that start with F and are longer than one character; the letter
    // F itself is taken. F5 is still passed to the engine below, but returns false. This is worked
    // out before `name` is moved from.
    const bool taken = name == "F3" || name.size() == 1 || name[0] != 'F';
    // A held key gives no further input and does not flip the overlay again, yet the browser gets
    // the same answer as for the first press.
    if (repeat) return taken;
    if (down && name == "F3") out.ToggleOverlay = true;
    out.Input.push_back(
        {down ? InputWrite::Kind::KeyDown : InputWrite::Kind::KeyUp, {}, 0, std::move(name), 0});
    return taken;
}

void PageInput::Visibility(bool hidden, WindowEvents& out) {
    // Repeated reports of the same state are dropped, so each pause is matched by one resume. The
    // page counts as shown at the start.
    if (hidden == _hidden) return;
    _hidden = hidden;
    if (hidden) out.Input.push_back({InputWrite::Kind::ReleaseAll, {}, 0, {}, 0});
    out.Notices.push_back(hidden ? AppNotice::Paused : AppNotice::Resumed);
}

void PageInput::Focus(bool focused, WindowEvents& out) const {
    // Keys and buttons let go while the page is away would otherwise stick.
    if (!focused) out.Input.push_back({InputWrite::Kind::ReleaseAll, {}, 0, {}, 0});
    out.Notices.push_back(focused ? AppNotice::FocusGained : AppNotice::FocusLost);
}

}  // namespace boltsquad
