/*
 * Translates one SDL event at a time into entries appended to a WindowEvents record. Map handles
 * pointer, touch and key events and passes window events on to MapWindowEvent. Positions are
 * converted with the sizes last given to SetSizes, so those have to be current before events are
 * mapped. The only other state is whether the window is minimised, which keeps pause and resume
 * notices paired.
 */
#include "backend/event_mapper.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace boltsquad {

void EventMapper::SetSizes(glm::ivec2 window, glm::ivec2 drawable) {
    // At least one each way, because FromWindow divides by the window's size.
    _window = glm::max(window, glm::ivec2(1));
    _drawable = glm::max(drawable, glm::ivec2(1));
}

glm::vec2 EventMapper::FromWindow(float x, float y) const {
    // With an 800x600 window on a 1600x1200 drawable the ratio is 2. The mouse at (10, 20) is
    // pixel (20, 40); half a window unit moves it to the centre, and flipping y gives (21, 1159).
    const glm::vec2 ratio = glm::vec2(_drawable) / glm::vec2(_window);
    const glm::vec2 pixel(x * ratio.x, y * ratio.y);
    return {pixel.x + 0.5f * ratio.x, static_cast<float>(_drawable.y) - pixel.y - 0.5f * ratio.y};
}

// Clamped, so a finger reported past the edge lands on it. With a drawable 1200 high, y 0.25 from
// the top becomes 900 from the bottom.
glm::vec2 EventMapper::FromTouch(float x, float y) const {
    // Touch positions are fractions of the window.
    return {std::clamp(x, 0.0f, 1.0f) * static_cast<float>(_drawable.x),
            (1 - std::clamp(y, 0.0f, 1.0f)) * static_cast<float>(_drawable.y)};
}

std::string EventMapper::KeyName(SDL_Keycode key) {
    // SDL's codes for letters, digits and F1 to F12 each run without gaps, so an offset from the
    // first one gives the name: SDLK_c is 2 past SDLK_a, hence "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_SPACE: return "Space";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Return";
        case SDLK_TAB: return "Tab";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_LSHIFT: return "LeftShift";
        case SDLK_RSHIFT: return "RightShift";
        case SDLK_LCTRL: return "LeftControl";
        case SDLK_RCTRL: return "RightControl";
        case SDLK_LALT: return "LeftAlt";
        case SDLK_RALT: return "RightAlt";
        default: return {};
    }
}

void EventMapper::MapWindowEvent(const SDL_WindowEvent& event, WindowEvents& out) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: out.Quit = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys and buttons let go while the window is away would otherwise stick.
            out.Input.push_back(InputWrite{InputWrite::Kind::ReleaseAll, {}, 0, {}, 0});
            out.Notices.push_back(AppNotice::FocusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.Notices.push_back(AppNotice::FocusGained); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag lets a repeated minimise event add no second Paused.
            if (!_minimised) out.Notices.push_back(AppNotice::Paused);
            _minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // These events also arrive for a window that was not minimised, so Resumed is sent
            // only after a Paused.
            if (_minimised) out.Notices.push_back(AppNotice::Resumed);
            _minimised = false;
            break;
        // Only reports the size. The mapper keeps converting with the old one until SetSizes is
        // called, and of several changes in one record the last stands.
        case SDL_WINDOWEVENT_SIZE_CHANGED: out.Resized = glm::ivec2(event.data1, event.data2); break;
        default: break;
    }
}

void EventMapper::Map(const SDL_Event& event, WindowEvents& out) {
    using K = InputWrite::Kind;
    // Fields that a kind does not use keep their zero or empty defaults.
    auto write = [&](K kind, glm::vec2 position = {}, int number = 0, std::string key = {}, float value = 0) {
        out.Input.push_back(InputWrite{kind, position, number, std::move(key), value});
    };
    auto mouseButton = [](Uint8 button) {
        return button == SDL_BUTTON_LEFT     ? 0
               : button == SDL_BUTTON_RIGHT  ? 1
               : button == SDL_BUTTON_MIDDLE ? 2
                                             : -1;
    };
    switch (event.type) {
        case SDL_QUIT: out.Quit = true; break;
        case SDL_WINDOWEVENT: MapWindowEvent(event.window, out); break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            write(K::Pointer,
                  FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = mouseButton(event.button.button);
            // Other buttons, such as the side ones, are dropped along with their position.
            if (button < 0) break;
            // The position goes in first, because the press or release after it carries none and
            // has to apply where the button changed.
            write(K::Pointer,
                  FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            write(event.type == SDL_MOUSEBUTTONDOWN ? K::Press : K::Release, {}, button);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // SDL's finger ids are 64 bits wide. Keeping the low 31 gives an int that is not
            // negative, and the same finger maps to the same number from begin to end.
            const int id = static_cast<int>(event.tfinger.fingerId & 0x7FFFFFFF);
            const K kind = event.type == SDL_FINGERDOWN ? K::TouchBegin
                           : event.type == SDL_FINGERUP ? K::TouchEnd
                                                        : K::TouchMove;
            write(kind, FromTouch(event.tfinger.x, event.tfinger.y), id);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated down events; only the first counts as a press.
            if (event.key.repeat) break;
            const SDL_Keycode key = event.key.keysym.sym;
            // The window's own keys set a flag and still go on to the engine as ordinary key
            // writes below.
            if (event.type == SDL_KEYDOWN && key == SDLK_F3) out.ToggleOverlay = true;
            if (event.type == SDL_KEYDOWN && key == SDLK_F12) out.Screenshot = true;
            std::string name = KeyName(key);
            if (!name.empty())
                write(event.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, {}, 0, std::move(name));
            break;
        }
        default: break;
    }
}

}  // namespace boltsquad
