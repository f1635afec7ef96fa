#pragma once
// A binding of an input action, as an input-action asset writes it, and the small languages
// inside it: control paths ("<Keyboard>/w", "<Mouse>/leftButton", "<Touchscreen>/touch0/tap"),
// binding groups ("KeyboardMouse;Mobile") and interactions ("Press(behavior=1)", "Tap").
//
// A binding is either a plain binding (its path names a control), the head of a composite (its
// path names the composite's kind, "2DVector", and the parts follow it) or a part of the
// composite before it (its name says which part: "up", "down", "left" or "right").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boltsquad {

struct InputBinding {
    std::string Name;          // empty, a composite's name, or a composite part's name
    std::string Id;            // a GUID, unique within its asset
    std::string Path;          // a control path, or a composite's kind
    std::string Interactions;  // e.g. "Press(behavior=2)"; empty for the action's default
    std::string Processors;    // always empty: the facility has no processors
    std::string Groups;        // binding groups separated by ';'; empty for a composite head
    std::string Action;        // the name (or id) of the action it drives
    bool IsComposite = false;
    bool IsPartOfComposite = false;

    // A mask that matches the bindings of one binding group (a control scheme's bindingGroup).
    static InputBinding MaskByGroup(std::string group);
    // Whether this binding passes `mask`: every field the mask sets (name, id, path, action,
    // groups) must agree; names, paths and ids compare without case, and groups match when the
    // two share one group. A composite head has no groups and so never passes a group mask by
    // itself: its parts do.
    bool Matches(const InputBinding& mask) const;
    bool operator==(const InputBinding&) const = default;
};

// The binding groups of a "groups" text.
std::vector<std::string> SplitBindingGroups(std::string_view groups);

// "<Keyboard>/w" is the device layout "Keyboard" and the control "w"; "<Sensor>" names a device
// and no control. Anything not starting with a "<Layout>" has no device.
struct ControlPath {
    std::string Device;
    std::string Control;
    static ControlPath Parse(std::string_view path);
};

// A control of this machine that a control path resolved to (InputActionSystem::Resolve).
struct InputControl {
    enum class Kind {
        Key,          // a key of the keyboard, by the engine's key name
        MouseButton,  // a button of the mouse; the left one only while the mouse drives the primary button
        TouchPress,   // held while the first touch is down
        TouchTap      // 1 for the one frame in which a short first touch ends
    };
    Kind What = Kind::Key;
    std::string Key;
    int Button = 0;
};

// The device layout of "<Keyboard>" or "Keyboard": "Keyboard".
std::string DeviceLayoutName(std::string_view device);

// A case-blind comparison of names, as the facility compares names, paths and ids, and the
// lower-case form it keys them by.
bool SameName(std::string_view a, std::string_view b);
std::string LowerName(std::string_view name);

// How a binding turns its control's presses into the action's phases.
//  - Default: a Button action starts and performs on a press and is canceled on the release; a
//    Value action performs whenever its value changes and is canceled when it returns to zero.
//  - Press: behaviour 0 (press only) starts and performs on a press and is canceled on the
//    release; 1 (release only) starts on a press and performs on the release; 2 (press and
//    release) starts and performs on a press and performs again on the release.
//  - Tap: starts on a press and performs on a release within the tap time (0.2 s of unscaled
//    time by default; "Tap(duration=0.3)" sets it); a press held longer is canceled as the time
//    runs out and its release does nothing.
enum class PressBehavior { PressOnly = 0, ReleaseOnly = 1, PressAndRelease = 2 };

struct InputInteraction {
    static constexpr double DefaultTapTime = 0.2;
    enum class Kind { Default, Press, Tap };
    Kind What = Kind::Default;
    PressBehavior Behavior = PressBehavior::PressOnly;
    double TapTime = DefaultTapTime;

    // The interaction of an "interactions" text; none with a message in `error` when the text
    // names an unknown interaction or parameter, or more than one interaction.
    static std::optional<InputInteraction> Parse(std::string_view text, std::string& error);
};

}  // namespace boltsquad
