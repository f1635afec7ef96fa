#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"

namespace boltsquad {

namespace {
const std::unordered_set<std::string>& KnownKeys() {
    static const std::unordered_set<std::string> keys = [] {
        std::unordered_set<std::string> k{"Up",           "Down",      "Left",       "Right",
                                          "Space",        "Escape",    "Return",     "Tab",
                                          "Backspace",    "LeftShift", "RightShift", "LeftControl",
                                          "RightControl", "LeftAlt",   "RightAlt"};
        for (int i = 1; i <= 12; ++i) k.insert("F" + std::to_string(i));
        for (char c = 'A'; c <= 'Z'; ++c) k.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) k.insert(std::string(1, c));
        return k;
    }();
    return keys;
}

bool IsMovementAxis(std::string_view name) { return name == "Horizontal" || name == "Vertical"; }
}  // namespace

std::string InputSystem::NormaliseKey(std::string_view name) {
    std::string key(name);
    if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return key;
}

bool InputSystem::IsKnownKey(std::string_view name) { return KnownKeys().count(NormaliseKey(name)) > 0; }

// ---- Writing

void InputSystem::SetPointer(glm::vec2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        Log::Warning("pointer position is not a number; ignored");
        return;
    }
    Queue({Write::Kind::Pointer, position});
}

void InputSystem::PressButton(int button) {
    if (button < 0 || button >= ButtonCount) {
        Log::Warning("mouse button " + std::to_string(button) + " does not exist; ignored");
        return;
    }
    Queue({Write::Kind::Press, {}, button});
}

void InputSystem::ReleaseButton(int button) {
    if (button < 0 || button >= ButtonCount) {
        Log::Warning("mouse button " + std::to_string(button) + " does not exist; ignored");
        return;
    }
    Queue({Write::Kind::Release, {}, button});
}

void InputSystem::TouchBegin(int id, glm::vec2 position) { Queue({Write::Kind::TouchBegin, position, id}); }
void InputSystem::TouchMove(int id, glm::vec2 position) { Queue({Write::Kind::TouchMove, position, id}); }
void InputSystem::TouchEnd(int id) { Queue({Write::Kind::TouchEnd, {}, id}); }

void InputSystem::KeyDown(std::string_view name) {
    if (!IsKnownKey(name)) {
        Log::Warning("unknown key \"" + std::string(name) + "\" ignored");
        return;
    }
    Queue({Write::Kind::Key, {}, 0, NormaliseKey(name)});
}

void InputSystem::KeyUp(std::string_view name) {
    if (!IsKnownKey(name)) {
        Log::Warning("unknown key \"" + std::string(name) + "\" ignored");
        return;
    }
    Queue({Write::Kind::KeyRelease, {}, 0, NormaliseKey(name)});
}

void InputSystem::SetAxis(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("axis \"" + std::string(name) + "\" set to a value that is not a number; ignored");
        return;
    }
    if (IsMovementAxis(name)) value = std::clamp(value, -1.0f, 1.0f);
    Queue({Write::Kind::Axis, {}, 0, std::string(name), value});
}

void InputSystem::ReleaseAll() { Queue({Write::Kind::ReleaseAll}); }

// ---- Applying

void InputSystem::OnFrameBegin() {
    glm::vec2 before = _pointer;
    for (auto& b : _buttons) b.Down = b.Up = false;
    for (auto& [name, k] : _keys) k.Down = k.Up = false;
    // A press claimed by the interface stays claimed until its release has been seen for a frame.
    if (!_buttons[0].Held) _pressOnWidget = false;

    while (!_queue.empty()) {
        if (!Apply(_queue.front())) break;
        _queue.pop_front();
    }
    _pointerDelta = _pointer - before;
}

bool InputSystem::Apply(const Write& w) {
    // False when the button came up in this frame: the new press waits for the next.
    auto press = [](ButtonState& b) {
        if (b.Up) return false;
        if (b.Held) return true;
        b.Held = true;
        b.Down = true;
        return true;
    };
    // False when the button went down in this frame: the release waits for the next.
    auto release = [](ButtonState& b) {
        if (!b.Held) return true;
        if (b.Down) return false;
        b.Held = false;
        b.Up = true;
        return true;
    };
    switch (w.What) {
        case Write::Kind::Pointer:
            _pointer = w.Position;
            _pointerIsTouch = false;
            return true;
        case Write::Kind::Press: {
            ButtonState& b = _buttons[static_cast<std::size_t>(w.Number)];
            const bool wasHeld = b.Held;
            if (!press(b)) return false;
            if (w.Number == 0 && !wasHeld) _primaryKind = PointerKind::Mouse;
            return true;
        }
        case Write::Kind::Release: return release(_buttons[static_cast<std::size_t>(w.Number)]);
        case Write::Kind::Key: return press(_keys[w.Name]);
        case Write::Kind::KeyRelease: return release(_keys[w.Name]);
        case Write::Kind::Axis: _axes[w.Name] = w.Value; return true;
        case Write::Kind::TouchBegin: {
            auto it = std::find_if(_touches.begin(), _touches.end(),
                                   [&](const Touch& t) { return t.Id == w.Number; });
            if (it != _touches.end()) {
                it->Position = w.Position;
                return true;
            }
            if (_touches.empty() && _primaryTouch < 0) {
                const bool wasHeld = _buttons[0].Held;
                if (!press(_buttons[0])) return false;
                if (!wasHeld) _primaryKind = PointerKind::Touch;
                _primaryTouch = w.Number;
                _pointer = w.Position;
                _pointerIsTouch = true;
            }
            _touches.push_back({w.Number, w.Position});
            return true;
        }
        case Write::Kind::TouchMove:
            for (auto& t : _touches)
                if (t.Id == w.Number) t.Position = w.Position;
            if (w.Number == _primaryTouch) _pointer = w.Position;
            return true;
        case Write::Kind::TouchEnd: {
            if (w.Number == _primaryTouch) {
                if (!release(_buttons[0])) return false;
                _primaryTouch = -1;
            }
            std::erase_if(_touches, [&](const Touch& t) { return t.Id == w.Number; });
            return true;
        }
        case Write::Kind::ReleaseAll: {
            for (auto& b : _buttons)
                if (b.Held && b.Down) return false;
            for (auto& [name, k] : _keys)
                if (k.Held && k.Down) return false;
            for (auto& b : _buttons) release(b);
            for (auto& [name, k] : _keys) release(k);
            _touches.clear();
            _primaryTouch = -1;
            for (auto& [name, value] : _axes) value = 0;
            return true;
        }
    }
    return true;
}

// ---- Reading

bool InputSystem::GetButton(int button) const {
    return button >= 0 && button < ButtonCount && _buttons[static_cast<std::size_t>(button)].Held;
}
bool InputSystem::GetButtonDown(int button) const {
    return button >= 0 && button < ButtonCount && _buttons[static_cast<std::size_t>(button)].Down;
}
bool InputSystem::GetButtonUp(int button) const {
    return button >= 0 && button < ButtonCount && _buttons[static_cast<std::size_t>(button)].Up;
}

bool InputSystem::GetKey(std::string_view name) const {
    auto it = _keys.find(NormaliseKey(name));
    return it != _keys.end() && it->second.Held;
}
bool InputSystem::GetKeyDown(std::string_view name) const {
    auto it = _keys.find(NormaliseKey(name));
    return it != _keys.end() && it->second.Down;
}
bool InputSystem::GetKeyUp(std::string_view name) const {
    auto it = _keys.find(NormaliseKey(name));
    return it != _keys.end() && it->second.Up;
}

bool InputSystem::AnyKey() const {
    for (auto& b : _buttons)
        if (b.Held) return true;
    for (auto& [name, k] : _keys)
        if (k.Held) return true;
    return false;
}

bool InputSystem::AnyKeyDown() const {
    for (auto& b : _buttons)
        if (b.Down) return true;
    for (auto& [name, k] : _keys)
        if (k.Down) return true;
    return false;
}

float InputSystem::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return _pointerDelta.x;
    if (name == "Mouse Y") return _pointerDelta.y;
    float written = 0;
    if (auto it = _axes.find(std::string(name)); it != _axes.end()) written = it->second;
    if (!IsMovementAxis(name)) return written;
    auto held = [&](const char* key) { return GetKey(key) ? 1.0f : 0.0f; };
    float keys = name == "Horizontal" ? std::max(held("Right"), held("D")) - std::max(held("Left"), held("A"))
                                      : std::max(held("Up"), held("W")) - std::max(held("Down"), held("S"));
    return std::clamp(written + keys, -1.0f, 1.0f);
}

}  // namespace boltsquad
