/*
 * Turns control paths such as "<Keyboard>/space" into keys, mouse buttons or touch states, and
 * evaluates the enabled actions once a frame. Resolve parses a path, checks its device against the
 * present ones and maps the control; Read then gives the value of a resolved control as 1 or 0.
 * OnFrameBegin settles the tap flag before it evaluates any action, since Read merely returns that
 * flag. Enabled actions are kept as handles, which are tested at each use because the action may
 * be gone.
 */
#include "engine/input/input_action_system.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace boltsquad {

namespace {
// The engine's key name for a keyboard control's name, or empty.
std::string KeyName(std::string_view control) {
    const std::string c = LowerName(control);
    if (c.size() == 1 && (std::isalnum(static_cast<unsigned char>(c[0])) != 0))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c[0]))));
    // "digit7" and plain "7" both give "7".
    if (c.size() == 6 && c.starts_with("digit") && std::isdigit(static_cast<unsigned char>(c[5])))
        return std::string(1, c[5]);
    // At most two digits can follow the f, so stoi cannot overflow. A lone "f" was already taken
    // as a letter above, and "f13" falls through to the table and ends as empty.
    if (c.size() >= 2 && c.size() <= 3 && c[0] == 'f') {
        const std::string number = c.substr(1);
        if (std::all_of(number.begin(), number.end(),
                        [](char d) { return std::isdigit(static_cast<unsigned char>(d)); })) {
            const int n = std::stoi(number);
            if (n >= 1 && n <= 12) return "F" + number;
        }
    }
    static constexpr std::pair<std::string_view, std::string_view> named[] = {
        {"space", "Space"},
        {"enter", "Return"},
        {"escape", "Escape"},
        {"tab", "Tab"},
        {"backspace", "Backspace"},
        {"uparrow", "Up"},
        {"downarrow", "Down"},
        {"leftarrow", "Left"},
        {"rightarrow", "Right"},
        {"leftshift", "LeftShift"},
        {"rightshift", "RightShift"},
        {"leftctrl", "LeftControl"},
        {"rightctrl", "RightControl"},
        {"leftalt", "LeftAlt"},
        {"rightalt", "RightAlt"},
    };
    // The comparison is exact against a lower-cased name, so a new entry's left side must be
    // written in lower case.
    for (auto [name, key] : named)
        if (c == name) return std::string(key);
    return {};
}

// Expects the device without its angle brackets, as ControlPath::Parse leaves it.
std::optional<InputControl> ControlOf(const ControlPath& path) {
    const std::string device = LowerName(path.Device);
    const std::string control = LowerName(path.Control);
    if (device == "keyboard") {
        std::string key = KeyName(control);
        if (key.empty()) return std::nullopt;
        return InputControl{InputControl::Kind::Key, std::move(key), 0};
    }
    if (device == "mouse") {
        const int button = control == "leftbutton"     ? 0
                           : control == "rightbutton"  ? 1
                           : control == "middlebutton" ? 2
                                                       : -1;
        if (button < 0) return std::nullopt;
        return InputControl{InputControl::Kind::MouseButton, {}, button};
    }
    if (device == "touchscreen") {
        // "touch0/press" and "primarytouch/press" are cut down to "press"; the empty prefix lets
        // the bare form through. With "touch1/press" only the empty prefix fits, the rest equals
        // neither word, and the path stays unresolved.
        for (std::string_view prefix : {"touch0/", "primarytouch/", ""}) {
            if (!control.starts_with(prefix)) continue;
            const std::string_view rest = std::string_view(control).substr(prefix.size());
            if (rest == "press") return InputControl{InputControl::Kind::TouchPress, {}, 0};
            if (rest == "tap") return InputControl{InputControl::Kind::TouchTap, {}, 0};
        }
    }
    return std::nullopt;
}
}  // namespace

InputActionSystem::InputActionSystem(Engine& engine)
    : _engine(&engine), _input(&engine.System<InputSystem>()) {}

// Replaces the whole list. It affects later HasDevice and Resolve calls only; controls resolved
// earlier are not looked up again here.
void InputActionSystem::SetDevicesPresent(std::vector<std::string> layouts) {
    _present.clear();
    for (auto& layout : layouts) _present.push_back(DeviceLayoutName(layout));
}

bool InputActionSystem::HasDevice(std::string_view layout) const {
    const std::string name = DeviceLayoutName(layout);
    return std::any_of(_present.begin(), _present.end(),
                       [&](const std::string& p) { return SameName(p, name); });
}

std::optional<InputControl> InputActionSystem::Resolve(const std::string& path,
                                                       const std::string& actionName) {
    const ControlPath parsed = ControlPath::Parse(path);
    std::optional<InputControl> control;
    // A path without a leading "<Device>" parses to an empty device and stays unresolved.
    if (!parsed.Device.empty() && HasDevice(parsed.Device)) control = ControlOf(parsed);
    // The insert runs only for an unresolved path and succeeds once per spelling, case aside. A
    // second action with the same path therefore gets no line of its own.
    if (!control && _reported.insert(LowerName(path)).second) {
        Log::Warning("input binding \"" + path + "\" of action \"" + actionName +
                     "\" names a control this machine lacks; it stays silent");
    }
    return control;
}

float InputActionSystem::Read(const InputControl& control) const {
    const bool touch = _input->PrimaryKind() == PointerKind::Touch;
    switch (control.What) {
        case InputControl::Kind::Key: return _input->GetKey(control.Key) ? 1.0f : 0.0f;
        case InputControl::Kind::MouseButton:
            // Button 0 is shared with the first touch, so it reads 0 here while touch is the
            // primary kind; buttons 1 and 2 are not affected.
            return _input->GetButton(control.Button) && (control.Button != 0 || !touch) ? 1.0f : 0.0f;
        case InputControl::Kind::TouchPress: return _input->GetButton(0) && touch ? 1.0f : 0.0f;
        case InputControl::Kind::TouchTap: return _tap ? 1.0f : 0.0f;
    }
    return 0;
}

// Enabling an action that is already listed keeps its place in the evaluation order.
void InputActionSystem::Enabled(InputAction& action) {
    for (auto& h : _enabled)
        if (h.Get() == &action) return;
    _enabled.emplace_back(action);
}

// Also sweeps out handles whose action no longer exists.
void InputActionSystem::Disabled(InputAction& action) {
    std::erase_if(_enabled, [&](const Handle<InputAction>& h) { return !h || h.Get() == &action; });
}

void InputActionSystem::OnFrameBegin() {
    // The first touch's tap: the touch ends soon enough after it began.
    const bool touch = _input->PrimaryKind() == PointerKind::Touch;
    // Cleared every frame, so a tap is seen in one frame only.
    _tap = false;
    // The press is handled before the release: a touch that begins and ends within one frame
    // measures 0 seconds and counts as a tap.
    if (touch && _input->GetButtonDown(0)) _touchDownAt = Now();
    if (touch && _input->GetButtonUp(0)) _tap = Now() - _touchDownAt <= InputInteraction::DefaultTapTime;

    // Handlers may enable, disable or destroy actions (theirs or others); walk a copy.
    const auto actions = _enabled;
    // Each handle is tested again at its turn, so an action that an earlier handler destroyed or
    // disabled is skipped. One enabled during the walk is not in the copy and waits for the next
    // frame.
    for (const auto& handle : actions)
        if (InputAction* action = handle.Get(); action && action->Enabled()) action->Evaluate();
}

}  // namespace boltsquad
