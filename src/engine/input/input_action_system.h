#pragma once
// The engine's input-action facility: evaluates the enabled actions of its engine's assets once a
// frame, reading the engine's input (InputSystem) just after it takes effect, and resolves control
// paths to the controls of this machine.
//
// Controls: "<Keyboard>/KEY" (letters, digits, "space", "enter", "escape", "tab", "backspace",
// "upArrow" ... "rightArrow", "leftShift", "rightCtrl", "leftAlt", "f1" ... "f12"),
// "<Mouse>/leftButton", "rightButton" and "middleButton", and the first touch:
// "<Touchscreen>/touch0/press" (also "primaryTouch/press" and "press"), held while it is down,
// and "<Touchscreen>/touch0/tap" (also "primaryTouch/tap" and "tap"), 1 for the one frame in which
// a touch ends no later than InputInteraction::DefaultTapTime after it began. The left mouse
// button and the first touch share the engine's primary button; which of the two pressed it
// (InputSystem::PrimaryKind) decides which of the two controls sees the press, so a tap never
// reaches the mouse's bindings and a click never the touchscreen's.
//
// The machine has a keyboard, a mouse and a touchscreen unless SetDevicesPresent says otherwise.
// A binding whose device or control the machine lacks (a "<Sensor>" on a desktop) stays silent;
// the first such binding of each path writes one log line for the engine's life.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/input/input_action.h"
#include "engine/input/input_binding.h"

namespace boltsquad {

class InputSystem;

class InputActionSystem : public EngineSystem, public HandleTarget {
public:
    explicit InputActionSystem(Engine& engine);
    // Right after the input system applies the frame's writes, before the interface's hooks.
    int Order() const override { return -900; }
    void OnFrameBegin() override;

    // Device layouts of this machine, with or without the angle brackets.
    void SetDevicesPresent(std::vector<std::string> layouts);
    bool HasDevice(std::string_view layout) const;
    // The control a path names on this machine, or none (reported once per path).
    std::optional<InputControl> Resolve(const std::string& path, const std::string& actionName);
    // A control's value this frame: 1 pressed, 0 not.
    float Read(const InputControl& control) const;

    double Now() const { return _engine->Time().UnscaledTime; }
    std::int64_t Frame() const { return _engine->Time().FrameCount; }
    int EnabledActionCount() const { return static_cast<int>(_enabled.size()); }

private:
    friend class InputAction;
    void Enabled(InputAction& action);
    void Disabled(InputAction& action);

    Engine* _engine;
    InputSystem* _input;
    std::vector<Handle<InputAction>> _enabled;  // in the order they were enabled
    std::vector<std::string> _present{"Keyboard", "Mouse", "Touchscreen"};
    std::unordered_set<std::string> _reported;
    double _touchDownAt = 0;
    bool _tap = false;  // a short first touch ended this frame
};

}  // namespace boltsquad
