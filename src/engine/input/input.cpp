/*
 * Turns input writes arriving at any moment into one steady state per frame. The write methods
 * check and normalise their arguments, then put a record on a single queue. OnFrameBegin clears
 * the one-frame flags and feeds the queue to Apply until it is empty or a write has to wait, which
 * holds back everything behind it. The readers look at the resulting state and work out the
 * combined values, Escape and the movement axes, on demand.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/log.h"

namespace boltsquad {

namespace {
// Built on the first call and shared from then on. Names are held in their normalised form, so
// look them up through NormaliseKey.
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

// Raises single characters only: "w" becomes "W", while "space" stays as it is and is then
// unknown, since longer names must match exactly.
std::string InputSystem::NormaliseKey(std::string_view name) {
    std::string key(name);
    if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return key;
}

bool InputSystem::IsKnownKey(std::string_view name) { return KnownKeys().count(NormaliseKey(name)) > 0; }

// ---- Writing

void InputSystem::Queue(Write write) {
    // The observer hears a write as it is queued, before the move below empties it, and so
    // possibly some frames before it takes effect. It hears it once, however often Apply makes it
    // wait.
    if (_observer && write.Origin == InputOrigin::Outside) _observer(write);
    _queue.push_back(std::move(write));
}

void InputSystem::SetPointer(glm::vec2 position, InputOrigin origin) {
    // A NaN let through would spoil the pointer and also the delta of the frame after it.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        Log::Warning("pointer position is not a number; ignored");
        return;
    }
    Queue({Write::Kind::Pointer, position, 0, {}, 0, origin});
}

void InputSystem::PressButton(int button, InputOrigin origin) {
    // Apply indexes the button array with this number unchecked, so the range has to be settled
    // here.
    if (button < 0 || button >= ButtonCount) {
        Log::Warning("mouse button " + std::to_string(button) + " does not exist; ignored");
        return;
    }
    Queue({Write::Kind::Press, {}, button, {}, 0, origin});
}

void InputSystem::ReleaseButton(int button, InputOrigin origin) {
    if (button < 0 || button >= ButtonCount) {
        Log::Warning("mouse button " + std::to_string(button) + " does not exist; ignored");
        return;
    }
    Queue({Write::Kind::Release, {}, button, {}, 0, origin});
}

void InputSystem::TouchBegin(int id, glm::vec2 position) { Queue({Write::Kind::TouchBegin, position, id}); }
void InputSystem::TouchMove(int id, glm::vec2 position) { Queue({Write::Kind::TouchMove, position, id}); }
void InputSystem::TouchEnd(int id) { Queue({Write::Kind::TouchEnd, {}, id}); }

void InputSystem::KeyDown(std::string_view name) {
    if (!IsKnownKey(name)) {
        Log::Warning("unknown key \"" + std::string(name) + "\" ignored");
        return;
    }
    // The normalised name is stored, so "w" and "W" share one entry in the key map and a release
    // finds its press.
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
    // Other axes keep whatever finite value they are given.
    if (IsMovementAxis(name)) value = std::clamp(value, -1.0f, 1.0f);
    Queue({Write::Kind::Axis, {}, 0, std::string(name), value});
}

void InputSystem::ReleaseAll() { Queue({Write::Kind::ReleaseAll}); }

void InputSystem::PadConnect(std::string name) {
    if (name.empty()) name = "a game controller";
    Queue({Write::Kind::PadConnect, {}, 0, std::move(name)});
}

void InputSystem::PadDisconnect() { Queue({Write::Kind::PadDisconnect}); }

void InputSystem::PadButtonDown(PadButton button) {
    Queue({Write::Kind::PadDown, {}, static_cast<int>(button)});
}

void InputSystem::PadButtonUp(PadButton button) { Queue({Write::Kind::PadUp, {}, static_cast<int>(button)}); }

void InputSystem::SetPadStick(glm::vec2 stick) {
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) {
        Log::Warning("controller stick position is not a number; ignored");
        return;
    }
    // Clamps each coordinate by itself, not the length: (1, 1) stays as it is, and (2, 0.5)
    // becomes (1, 0.5).
    Queue({Write::Kind::PadStick, glm::clamp(stick, glm::vec2(-1), glm::vec2(1))});
}

// ---- Applying

void InputSystem::OnFrameBegin() {
    // Taken before any write is applied, so the delta spans all of the frame's moves: from x 0,
    // moves to 10 and then 25 give 25.
    glm::vec2 before = _pointer;
    for (auto& b : _buttons) b.Down = b.Up = false;
    for (auto& [name, k] : _keys) k.Down = k.Up = false;
    for (auto& b : _pad.Buttons) b.Down = b.Up = false;
    _pad.ConnectedNow = _pad.DisconnectedNow = false;
    // A press claimed by the interface stays claimed until its release has been seen for a frame.
    if (!_buttons[0].Held) _pressOnWidget = false;

    // A write is popped only once applied, so a refused one stays at the front and is tried first
    // next frame. Press, release and press queued together take three frames: down in the first,
    // up in the second, down again in the third.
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
        // A repeated press of something already held is used up without a second Down.
        if (b.Held) return true;
        b.Held = true;
        b.Down = true;
        return true;
    };
    // False when the button went down in this frame: the release waits for the next.
    auto release = [](ButtonState& b) {
        // Releasing what is not held is used up too; making it wait would block the queue.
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
            // Read before press changes it, because press also succeeds on a button already held.
            // Without this, a mouse press during a touch would relabel that touch's press as the
            // mouse's.
            const bool wasHeld = b.Held;
            if (!press(b)) return false;
            if (w.Number == 0 && !wasHeld) {
                _primaryKind = PointerKind::Mouse;
                _primaryOrigin = w.Origin;
            }
            return true;
        }
        case Write::Kind::Release: return release(_buttons[static_cast<std::size_t>(w.Number)]);
        // The first press of a key creates its entry, which then stays in the map.
        case Write::Kind::Key: return press(_keys[w.Name]);
        case Write::Kind::KeyRelease: return release(_keys[w.Name]);
        case Write::Kind::Axis: _axes[w.Name] = w.Value; return true;
        case Write::Kind::TouchBegin: {
            auto it = std::find_if(_touches.begin(), _touches.end(),
                                   [&](const Touch& t) { return t.Id == w.Number; });
            // A second begin for an id already down just updates its position, so an id is listed
            // once.
            if (it != _touches.end()) {
                it->Position = w.Position;
                return true;
            }
            // Later fingers are merely listed. If the driving touch ends while another is down,
            // the list is not empty, so no new touch takes over the pointer until all have lifted.
            if (_touches.empty() && _primaryTouch < 0) {
                const bool wasHeld = _buttons[0].Held;
                // Returns before anything has changed, so the retry next frame starts from the
                // same state.
                if (!press(_buttons[0])) return false;
                if (!wasHeld) {
                    _primaryKind = PointerKind::Touch;
                    _primaryOrigin = w.Origin;
                }
                _primaryTouch = w.Number;
                // The pointer moves in the same write as the press, so a reader never sees the
                // press at the old position.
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
                // When the release has to wait, the touch stays listed as well, so a quick tap
                // still shows both the touch and the held button for a frame.
                if (!release(_buttons[0])) return false;
                _primaryTouch = -1;
            }
            std::erase_if(_touches, [&](const Touch& t) { return t.Id == w.Number; });
            return true;
        }
        case Write::Kind::ReleaseAll: {
            // Everything is checked before anything is let go, so the write happens whole or not
            // at all. Once these loops pass, release cannot refuse, which is why its results are
            // ignored below.
            for (auto& b : _buttons)
                if (b.Held && b.Down) return false;
            for (auto& [name, k] : _keys)
                if (k.Held && k.Down) return false;
            for (auto& b : _pad.Buttons)
                if (b.Held && b.Down) return false;
            for (auto& b : _buttons) release(b);
            for (auto& [name, k] : _keys) release(k);
            for (auto& b : _pad.Buttons) release(b);
            _touches.clear();
            _primaryTouch = -1;
            // Zeroes the written values but keeps the entries. The pointer position and the
            // controller's connection are left alone.
            for (auto& [name, value] : _axes) value = 0;
            _pad.Stick = glm::vec2(0);
            return true;
        }
        case Write::Kind::PadConnect:
            _pad.Connected = true;
            _pad.ConnectedNow = true;
            _pad.Name = w.Name;
            Log::Info("game controller connected: " + w.Name);
            return true;
        case Write::Kind::PadDisconnect: {
            // Unplugging when nothing is connected is used up with no flag and no log line.
            if (!_pad.Connected) return true;
            // Buttons held as it goes are let go, under the same rule as every release.
            for (auto& b : _pad.Buttons)
                if (b.Held && b.Down) return false;
            for (auto& b : _pad.Buttons) release(b);
            _pad.Stick = glm::vec2(0);
            _pad.Connected = false;
            // The name is kept after the controller has gone, so PadName still answers in this
            // frame.
            _pad.DisconnectedNow = true;
            Log::Info("game controller disconnected: " + _pad.Name);
            return true;
        }
        case Write::Kind::PadDown: return press(_pad.Buttons[static_cast<std::size_t>(w.Number)]);
        case Write::Kind::PadUp: return release(_pad.Buttons[static_cast<std::size_t>(w.Number)]);
        case Write::Kind::PadStick: _pad.Stick = w.Position; return true;
    }
    return true;
}

// ---- Reading

bool InputSystem::GetButton(int button) const {
    // An out-of-range button reads as not held, without a log line; the check also guards the
    // array index.
    return button >= 0 && button < ButtonCount && _buttons[static_cast<std::size_t>(button)].Held;
}
bool InputSystem::GetButtonDown(int button) const {
    return button >= 0 && button < ButtonCount && _buttons[static_cast<std::size_t>(button)].Down;
}
bool InputSystem::GetButtonUp(int button) const {
    return button >= 0 && button < ButtonCount && _buttons[static_cast<std::size_t>(button)].Up;
}

// Works on a copy, so merging in the controller buttons never alters the stored key. A key never
// pressed, or an unknown name, reads as all false.
InputSystem::ButtonState InputSystem::KeyState(std::string_view name) const {
    const std::string key = NormaliseKey(name);
    ButtonState state;
    if (auto it = _keys.find(key); it != _keys.end()) state = it->second;
    if (key == "Escape") {
        // Held while any of them is; up only once none is left held.
        for (PadButton b : {PadButton::B, PadButton::Back}) {
            const ButtonState& pad = PadState(b);
            state.Held = state.Held || pad.Held;
            state.Down = state.Down || pad.Down;
            state.Up = state.Up || pad.Up;
        }
        // Letting go of B while the Escape key is still held is no release. Down has no such rule:
        // pressing B while Escape is held reports Down again.
        if (state.Held) state.Up = false;
    }
    return state;
}

bool InputSystem::GetKey(std::string_view name) const { return KeyState(name).Held; }
bool InputSystem::GetKeyDown(std::string_view name) const { return KeyState(name).Down; }
bool InputSystem::GetKeyUp(std::string_view name) const { return KeyState(name).Up; }

// A touch counts through button 0, which the driving touch holds; further fingers add nothing.
bool InputSystem::AnyKey() const {
    for (auto& b : _buttons)
        if (b.Held) return true;
    for (auto& [name, k] : _keys)
        if (k.Held) return true;
    for (auto& b : _pad.Buttons)
        if (b.Held) return true;
    return false;
}

bool InputSystem::AnyKeyDown() const {
    for (auto& b : _buttons)
        if (b.Down) return true;
    for (auto& [name, k] : _keys)
        if (k.Down) return true;
    for (auto& b : _pad.Buttons)
        if (b.Down) return true;
    return false;
}

float InputSystem::GetAxis(std::string_view name) const {
    // The two mouse names are answered before the written values, so a SetAxis under either name
    // is not seen here.
    if (name == "Mouse X") return _pointerDelta.x;
    if (name == "Mouse Y") return _pointerDelta.y;
    float written = 0;
    if (auto it = _axes.find(std::string(name)); it != _axes.end()) written = it->second;
    if (!IsMovementAxis(name)) return written;
    // Each direction asks for its d-pad button along with both of its keys, and the max around the
    // pair keeps the result at 0 or 1. Right, D and the d-pad together give 1, and opposite
    // directions cancel to 0.
    auto held = [&](const char* key, PadButton pad) {
        return GetKey(key) || GetPadButton(pad) ? 1.0f : 0.0f;
    };
    const bool horizontal = name == "Horizontal";
    // A direction from a key and the d-pad at once counts once.
    const float keys = horizontal ? std::max(held("Right", PadButton::Right), held("D", PadButton::Right)) -
                                        std::max(held("Left", PadButton::Left), held("A", PadButton::Left))
                                  : std::max(held("Up", PadButton::Up), held("W", PadButton::Up)) -
                                        std::max(held("Down", PadButton::Down), held("S", PadButton::Down));
    const float stick = horizontal ? _pad.Stick.x : _pad.Stick.y;
    // Sources add up before the clamp: written -0.5, D held and stick 0.25 give 0.75, while
    // written 0.5 with D held gives 1, not 1.5.
    return std::clamp(written + keys + stick, -1.0f, 1.0f);
}

}  // namespace boltsquad
