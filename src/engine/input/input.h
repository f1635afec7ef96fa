#pragma once
// Input for one frame: the pointer, mouse buttons, touches, keys and axes.
//
// Writers (the window backend, ScriptedInput, tests) call the InputSystem's write methods at
// any time; the writes queue up and take effect together at the start of the next frame, so a
// whole frame sees one consistent state and every "went down"/"came up" flag lasts exactly one
// frame. Writes are applied in order; when a button or key that went down in the frame being
// prepared is released, the release and every later write wait for the following frame, so a
// press is always seen held for at least one frame.
//
// The primary button is the left mouse button or the first touch; PrimaryKind says which of the
// two pressed it last, so readers that must tell a click from a tap (the input actions' mouse and
// touchscreen bindings) never both take one press. A primary press that lands
// on an interface widget that takes pointer events belongs to the interface for its whole
// life: the scene-facing reads (PrimaryDownInScene, PrimaryHeldInScene, PrimaryUpInScene) are
// false for it, while the raw reads still report it. Scene code (ray casts into the world from
// the pointer) uses the scene-facing reads.
//
// Key names: "Up", "Down", "Left", "Right", "Space", "Escape", "Return", "Tab", "Backspace",
// "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
// "F1".."F12", "A".."Z" (lower case is accepted) and "0".."9".
//
// Axes: "Horizontal" and "Vertical" go from -1 to 1; each is the sum, clamped, of the value a
// writer set with SetAxis (kept until changed), the keys (Left/A and Right/D, Down/S and Up/W),
// the game controller's left stick and its d-pad, without smoothing. "Mouse X" and "Mouse Y"
// are the pointer's movement this frame in pixels (positive right and up). Writers may set
// further axes by name.
//
// The game controller: one, the first the window found (or a script's). Its buttons (gamepad.h)
// go down and come up under the rules of keys; its left stick is a point in -1..1 each way, up
// positive. Its B and Back buttons are the Escape key as well (GetKey("Escape") and its siblings
// answer for them), so whatever Escape does, pausing or going back, they do. A controller
// plugged in or out takes effect with the frame's other input and says so in one log line.
//
// Origins: writes from outside the game (the window, a script) are heard by the write observer,
// which is how a session is recorded; writes the game derives from them (the grid cursor's pointer,
// moved by a controller's stick) are not, since replaying the outside input derives them again.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/input/gamepad.h"

namespace boltsquad {

enum class MouseButton { Primary = 0, Secondary = 1, Middle = 2 };

// What drives the primary button: the left mouse button or the first touch.
enum class PointerKind { Mouse, Touch };

struct Touch {
    int Id = 0;
    glm::vec2 Position{0};
};

// Who wrote an input (see above).
enum class InputOrigin { Outside, Game };

class InputSystem : public EngineSystem {
public:
    static constexpr int ButtonCount = 3;
    // Before every other system, so the frame's input is in place for their frame-begin hooks.
    int Order() const override { return -1000; }
    void OnFrameBegin() override;

    static bool IsKnownKey(std::string_view name);

    // ---- Writing (queued for the next frame)
    void SetPointer(glm::vec2 position, InputOrigin origin = InputOrigin::Outside);
    void PressButton(int button, InputOrigin origin = InputOrigin::Outside);
    void ReleaseButton(int button, InputOrigin origin = InputOrigin::Outside);
    void PressPrimary() { PressButton(0); }
    void ReleasePrimary() { ReleaseButton(0); }
    // Touches: the first touch that begins while no touch is down drives the pointer and the
    // primary button until it ends.
    void TouchBegin(int id, glm::vec2 position);
    void TouchMove(int id, glm::vec2 position);
    void TouchEnd(int id);
    // Unknown key names are refused with a log line.
    void KeyDown(std::string_view name);
    void KeyUp(std::string_view name);
    // Values are clamped to -1..1 for "Horizontal" and "Vertical".
    void SetAxis(std::string_view name, float value);
    // Lets go of every button, key, touch and controller button, and centres the axes and the
    // stick (focus lost), queued like any write.
    void ReleaseAll();
    // The game controller: plugged in (under its name) and out, its buttons, its left stick.
    void PadConnect(std::string name);
    void PadDisconnect();
    void PadButtonDown(PadButton button);
    void PadButtonUp(PadButton button);
    // Each coordinate is clamped to -1..1.
    void SetPadStick(glm::vec2 stick);

    // ---- Reading (the state of the current frame)
    glm::vec2 PointerPosition() const { return _pointer; }
    glm::vec2 PointerDelta() const { return _pointerDelta; }
    bool GetButton(int button) const;
    bool GetButtonDown(int button) const;
    bool GetButtonUp(int button) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool AnyKey() const;      // any key, mouse button or controller button held
    bool AnyKeyDown() const;  // any of them went down this frame
    float GetAxis(std::string_view name) const;
    const std::vector<Touch>& Touches() const { return _touches; }
    // The pointer is driven by a touch (it has no position between touches to hover with).
    bool PointerIsTouch() const { return _pointerIsTouch; }
    // What pressed the primary button last: set as it goes down and kept through its release
    // until the next press (the mouse before any press).
    PointerKind PrimaryKind() const { return _primaryKind; }
    // The primary press being held (or released this frame) began over an interface widget.
    bool PrimaryPressOnWidget() const { return _pressOnWidget; }
    // Called by the interface's event system at frame begin when this frame's primary press
    // landed on a widget.
    void ClaimPrimaryPressForInterface() { _pressOnWidget = true; }
    // Who pressed the primary button last (outside before any press).
    InputOrigin PrimaryOrigin() const { return _primaryOrigin; }

    bool PadConnected() const { return _pad.Connected; }
    const std::string& PadName() const { return _pad.Name; }
    // A controller was plugged in, or out, in this frame.
    bool PadConnectedThisFrame() const { return _pad.ConnectedNow; }
    bool PadDisconnectedThisFrame() const { return _pad.DisconnectedNow; }
    bool GetPadButton(PadButton button) const { return PadState(button).Held; }
    bool GetPadButtonDown(PadButton button) const { return PadState(button).Down; }
    bool GetPadButtonUp(PadButton button) const { return PadState(button).Up; }
    glm::vec2 PadStick() const { return _pad.Stick; }

    // ---- Observing: every outside write as it is queued (one observer; empty to stop).
    struct Write {
        enum class Kind {
            Pointer,
            Press,
            Release,
            Key,
            KeyRelease,
            Axis,
            TouchBegin,
            TouchMove,
            TouchEnd,
            ReleaseAll,
            PadConnect,
            PadDisconnect,
            PadDown,
            PadUp,
            PadStick
        };
        Kind What;
        glm::vec2 Position{0};  // the pointer, a touch, or the stick
        int Number = 0;         // button, touch id or controller button (PadButton)
        std::string Name{};     // key, axis or controller name
        float Value = 0;
        InputOrigin Origin = InputOrigin::Outside;
    };
    using WriteObserver = std::function<void(const Write&)>;
    void SetWriteObserver(WriteObserver observer) { _observer = std::move(observer); }

private:
    struct ButtonState {
        bool Held = false;
        bool Down = false;
        bool Up = false;
    };
    struct Pad {
        bool Connected = false;
        bool ConnectedNow = false;
        bool DisconnectedNow = false;
        std::string Name;
        std::array<ButtonState, PadButtonCount> Buttons{};
        glm::vec2 Stick{0};
    };
    void Queue(Write write);
    const ButtonState& PadState(PadButton button) const {
        return _pad.Buttons[static_cast<std::size_t>(button)];
    }
    // A key's state with the controller buttons that stand for it (B and Back for Escape).
    ButtonState KeyState(std::string_view name) const;
    // Applies one write; false when it must wait for the next frame.
    bool Apply(const Write& write);
    static std::string NormaliseKey(std::string_view name);

    std::deque<Write> _queue;
    glm::vec2 _pointer{0};
    glm::vec2 _pointerDelta{0};
    std::array<ButtonState, ButtonCount> _buttons{};
    std::unordered_map<std::string, ButtonState> _keys;
    std::unordered_map<std::string, float> _axes;  // written values
    std::vector<Touch> _touches;
    int _primaryTouch = -1;  // id of the touch that drives the primary button, or -1
    bool _pointerIsTouch = false;
    PointerKind _primaryKind = PointerKind::Mouse;
    InputOrigin _primaryOrigin = InputOrigin::Outside;
    bool _pressOnWidget = false;
    Pad _pad;
    WriteObserver _observer;
};

// Reads an engine's input.
struct Input {
    static InputSystem& System(Engine& e) { return e.System<InputSystem>(); }

    static glm::vec2 PointerPosition(Engine& e) { return System(e).PointerPosition(); }
    static glm::vec2 PointerDelta(Engine& e) { return System(e).PointerDelta(); }
    static bool PrimaryDown(Engine& e) { return System(e).GetButtonDown(0); }
    static bool PrimaryUp(Engine& e) { return System(e).GetButtonUp(0); }
    static bool PrimaryHeld(Engine& e) { return System(e).GetButton(0); }
    // The same, false for a press that began on an interface widget.
    static bool PrimaryDownInScene(Engine& e) { return PrimaryDown(e) && !System(e).PrimaryPressOnWidget(); }
    static bool PrimaryUpInScene(Engine& e) { return PrimaryUp(e) && !System(e).PrimaryPressOnWidget(); }
    static bool PrimaryHeldInScene(Engine& e) { return PrimaryHeld(e) && !System(e).PrimaryPressOnWidget(); }
    static bool GetMouseButton(Engine& e, MouseButton b) { return System(e).GetButton(static_cast<int>(b)); }
    static bool GetMouseButtonDown(Engine& e, MouseButton b) {
        return System(e).GetButtonDown(static_cast<int>(b));
    }
    static bool GetMouseButtonUp(Engine& e, MouseButton b) {
        return System(e).GetButtonUp(static_cast<int>(b));
    }
    static bool GetKey(Engine& e, std::string_view name) { return System(e).GetKey(name); }
    static bool GetKeyDown(Engine& e, std::string_view name) { return System(e).GetKeyDown(name); }
    static bool GetKeyUp(Engine& e, std::string_view name) { return System(e).GetKeyUp(name); }
    static bool AnyKey(Engine& e) { return System(e).AnyKey(); }
    static bool AnyKeyDown(Engine& e) { return System(e).AnyKeyDown(); }
    static float GetAxis(Engine& e, std::string_view name) { return System(e).GetAxis(name); }
    static int TouchCount(Engine& e) { return static_cast<int>(System(e).Touches().size()); }
    static bool GetPadButton(Engine& e, PadButton b) { return System(e).GetPadButton(b); }
    static bool GetPadButtonDown(Engine& e, PadButton b) { return System(e).GetPadButtonDown(b); }
    static bool PadConnected(Engine& e) { return System(e).PadConnected(); }
};

}  // namespace boltsquad
