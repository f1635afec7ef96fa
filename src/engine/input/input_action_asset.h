#pragma once
// An input-action asset: action maps of actions and their bindings, and the control schemes
// that group the bindings by the devices they need. It is read from a JSON text (FromJson) or
// built in code, and belongs to one engine, whose InputActionSystem evaluates its enabled
// actions.
//
// The JSON form, every member required:
//   {"name": text, "maps": [{"name", "id", "actions": [...], "bindings": [...]}],
//    "controlSchemes": [{"name", "bindingGroup", "devices": [{"devicePath", "isOptional", "isOR"}]}]}
// an action: {"name", "type": "Value" | "Button", "id", "expectedControlType", "processors",
//             "interactions", "initialStateCheck"}
// a binding: {"name", "id", "path", "interactions", "processors", "groups", "action", "isComposite",
//             "isPartOfComposite"}
// Every "id" is a GUID (8-4-4-4-12 hexadecimal digits) unique within the asset. A text that breaks
// a rule is refused with one log line naming the member ("maps[0].bindings[3].action ...").
//
// Names and ids are looked up without case. The binding mask and the device list narrow which
// bindings the actions use: a binding counts when it passes the mask (a composite when one of its
// parts does) and its device is in the list.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/input/input_action.h"
#include "engine/input/input_binding.h"

namespace boltsquad {

class Engine;
class InputActionAsset;

struct InputDeviceRequirement {
    std::string DevicePath;  // "<Keyboard>"
    bool IsOptional = false;
    bool IsOR = false;
    bool operator==(const InputDeviceRequirement&) const = default;
};

struct InputControlScheme {
    std::string Name;
    std::string BindingGroup;
    std::vector<InputDeviceRequirement> Devices;
    bool operator==(const InputControlScheme&) const = default;
};

class InputActionMap {
public:
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    InputActionAsset& Asset() const { return *_asset; }
    const std::vector<InputAction*>& Actions() const { return _actions; }
    const std::vector<InputBinding>& Bindings() const { return _bindings; }
    // By name or id; null when the map has no such action.
    InputAction* FindAction(std::string_view nameOrId) const;

    void Enable();
    void Disable();
    // Whether any of its actions is enabled.
    bool Enabled() const;

    InputAction& AddAction(InputActionSettings settings);
    // Appends a binding to the action it names (a composite's part to its composite's action);
    // false, and nothing added, when the map lacks that action or a part has no composite.
    bool AddBinding(InputBinding binding);

private:
    friend class InputActionAsset;
    friend class InputAction;
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);

    InputActionAsset* _asset;
    std::string _name;
    std::string _id;
    std::vector<std::unique_ptr<InputAction>> _owned;
    std::vector<InputAction*> _actions;
    std::vector<InputBinding> _bindings;
};

class InputActionAsset {
public:
    InputActionAsset(Engine& engine, std::string name);
    // Ends every action silently.
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // The asset of a JSON text, or null after one warning naming what is wrong (also put in
    // `error` when given).
    static std::unique_ptr<InputActionAsset> FromJson(Engine& engine, std::string_view json,
                                                      std::string* error = nullptr);

    const std::string& Name() const { return _name; }
    const std::vector<InputActionMap*>& ActionMaps() const { return _maps; }
    const std::vector<InputControlScheme>& ControlSchemes() const { return _schemes; }
    // Every binding of every map, in order.
    std::vector<InputBinding> Bindings() const;
    // Every action of every map, in order.
    std::vector<InputAction*> Actions() const;
    bool Contains(const InputAction* action) const;

    InputActionMap* FindActionMap(std::string_view nameOrId) const;
    // "Map/Action", or an action's name or id in any map (the first map that has it).
    InputAction* FindAction(std::string_view nameOrId) const;
    // The index of the scheme with that name in ControlSchemes(), or -1.
    int FindControlSchemeIndex(std::string_view name) const;
    // The first binding (over all maps, in order) that passes `mask`: its index among its action's
    // Bindings(), with that action in `action`; -1 and null when none does.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();

    const std::optional<InputBinding>& BindingMask() const { return _bindingMask; }
    void SetBindingMask(std::optional<InputBinding> mask);
    // Device layouts ("<Keyboard>"); none means every device.
    const std::optional<std::vector<std::string>>& Devices() const { return _devices; }
    void SetDevices(std::optional<std::vector<std::string>> devices);

    InputActionMap& AddActionMap(std::string name, std::string id);
    void AddControlScheme(InputControlScheme scheme);

    // Whether the binding at `index` of `map` passes the mask and the device list.
    bool UsesBinding(const InputActionMap& map, int index) const;
    InputActionSystem* System() const { return _system.Get(); }

private:
    void RebindAll();

    Handle<InputActionSystem> _system;
    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _owned;
    std::vector<InputActionMap*> _maps;
    std::vector<InputControlScheme> _schemes;
    std::optional<InputBinding> _bindingMask;
    std::optional<std::vector<std::string>> _devices;
};

}  // namespace boltsquad
